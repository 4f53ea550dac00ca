/*
 * Wraps Dear ImGui's immediate-mode calls: each method submits its widget to the current window at
 * once and reports this frame's result. The Begin and End, and the PushId and PopId, calls must
 * nest properly within one frame. BeginCanvas stores its screen origin in canvasX_ and canvasY_,
 * which the shape and label methods add to their coordinates, so those belong between it and
 * EndCanvas. Shortcut reads the letters the overlay handed over before drawing.
 */
#include "platform/backend/imgui/tool_gui.h"

#include <imgui.h>

#include <algorithm>
#include <cstring>

namespace platform {
namespace {

// Unpacks 0xRRGGBBAA and repacks it in ImGui's own channel order: 0xFFC93CFF gives red 255, green
// 201, blue 60, alpha 255.
ImU32 Colour(uint32_t rgba) {
    return IM_COL32((rgba >> 24) & 0xFF, (rgba >> 16) & 0xFF, (rgba >> 8) & 0xFF, rgba & 0xFF);
}

ImVec4 ColourVec(uint32_t rgba) {
    return ImGui::ColorConvertU32ToFloat4(Colour(rgba));
}

}  // namespace

float ToolGui::DisplayWidth() const {
    return ImGui::GetIO().DisplaySize.x;
}

float ToolGui::DisplayHeight() const {
    return ImGui::GetIO().DisplaySize.y;
}

// Place and size are forced every frame, so a panel follows the values passed in. The title also
// serves as the window's ImGui identity, so two panels need different titles.
bool ToolGui::BeginPanel(const char* title, float x, float y, float width, float height) {
    ImGui::SetNextWindowPos(ImVec2(x, y), ImGuiCond_Always);
    ImGui::SetNextWindowSize(ImVec2(width, height), ImGuiCond_Always);
    ImGui::SetNextWindowBgAlpha(0.92f);
    return ImGui::Begin(title, nullptr,
                        ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoCollapse |
                            ImGuiWindowFlags_NoSavedSettings);
}

void ToolGui::EndPanel() {
    ImGui::End();
}

// The scrollbar is shown even when the contents fit, so the usable width does not change as they
// grow. EndScrolled must follow whether or not the region is visible.
void ToolGui::BeginScrolled(const char* id, float width, float height) {
    ImGui::BeginChild(id, ImVec2(width, height), false, ImGuiWindowFlags_AlwaysVerticalScrollbar);
}

void ToolGui::EndScrolled() {
    ImGui::EndChild();
}

void ToolGui::Text(const std::string& text) {
    ImGui::TextUnformatted(text.c_str());
}

void ToolGui::TextColoured(uint32_t rgba, const std::string& text) {
    ImGui::PushStyleColor(ImGuiCol_Text, ColourVec(rgba));
    // Passed through "%s" so that a percent sign in the text is printed, not read as a format.
    ImGui::TextWrapped("%s", text.c_str());
    ImGui::PopStyleColor();
}

void ToolGui::TextDim(const std::string& text) {
    ImGui::PushStyleColor(ImGuiCol_Text, ImGui::GetStyle().Colors[ImGuiCol_TextDisabled]);
    ImGui::TextWrapped("%s", text.c_str());
    ImGui::PopStyleColor();
}

void ToolGui::TextWrapped(const std::string& text) {
    ImGui::TextWrapped("%s", text.c_str());
}

void ToolGui::Heading(const std::string& text) {
    ImGui::Spacing();
    ImGui::PushStyleColor(ImGuiCol_Text, ColourVec(0xFFC93CFF));
    ImGui::TextUnformatted(text.c_str());
    ImGui::PopStyleColor();
}

void ToolGui::Separator() {
    ImGui::Separator();
}

void ToolGui::SameLine() {
    ImGui::SameLine();
}

void ToolGui::Tooltip(const std::string& text) {
    if (!ImGui::IsItemHovered()) return;
    ImGui::BeginTooltip();
    // Wraps at 24 font heights, which is 360 pixels with a 15 pixel font.
    ImGui::PushTextWrapPos(ImGui::GetFontSize() * 24.0f);
    ImGui::TextUnformatted(text.c_str());
    ImGui::PopTextWrapPos();
    ImGui::EndTooltip();
}

bool ToolGui::Button(const std::string& label) {
    return ImGui::Button(label.c_str());
}

bool ToolGui::Button(const std::string& label, bool enabled) {
    if (enabled) return ImGui::Button(label.c_str());
    // The disabled button is still submitted, so the layout stays put. Its alpha is cut to 40% of
    // the current one, and its click is dropped by returning false.
    ImGui::PushStyleVar(ImGuiStyleVar_Alpha, ImGui::GetStyle().Alpha * 0.4f);
    ImGui::Button(label.c_str());
    ImGui::PopStyleVar();
    return false;
}

bool ToolGui::Selectable(const std::string& label, bool selected) {
    return ImGui::Selectable(label.c_str(), selected);
}

bool ToolGui::InputFloat(const std::string& label, float& value, float step) {
    // Changed only once typing ends, so that a number typed digit by digit is one change.
    float v = value;
    ImGui::InputFloat(label.c_str(), &v, step, step * 10.0f, "%.3g");
    // While the field is active the edit stays in ImGui, and `value` keeps its old number. It is
    // written when an edited field is left, or at once if the number differs while the field is
    // not active.
    if (ImGui::IsItemDeactivatedAfterEdit() || (!ImGui::IsItemActive() && v != value)) {
        value = v;
        return true;
    }
    return false;
}

bool ToolGui::InputInt(const std::string& label, int& value) {
    // Works on a copy for the same reason as InputFloat: typing 125 reports one change, not 1, 12
    // and 125.
    int v = value;
    ImGui::InputInt(label.c_str(), &v);
    if (ImGui::IsItemDeactivatedAfterEdit() || (!ImGui::IsItemActive() && v != value)) {
        value = v;
        return true;
    }
    return false;
}

bool ToolGui::Checkbox(const std::string& label, bool& value) {
    return ImGui::Checkbox(label.c_str(), &value);
}

bool ToolGui::Combo(const std::string& label, int& index, const std::vector<std::string>& items) {
    // An index outside the list, such as -1 for no choice, shows "?" and leaves every item
    // unselected.
    const char* preview = index >= 0 && index < static_cast<int>(items.size()) ? items[index].c_str() : "?";
    bool changed = false;
    if (ImGui::BeginCombo(label.c_str(), preview)) {
        for (int i = 0; i < static_cast<int>(items.size()); ++i) {
            if (ImGui::Selectable(items[i].c_str(), i == index)) {
                // Compared before `index` is overwritten, so picking the current item again
                // reports no change.
                changed = i != index;
                index = i;
            }
        }
        ImGui::EndCombo();
    }
    return changed;
}

bool ToolGui::InputText(const std::string& label, std::string& text) {
    char buffer[1024];
    // Leaves one byte for the terminator, so at most 1023 bytes of `text` reach the field.
    const size_t n = std::min(text.size(), sizeof buffer - 1);
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
    // Until Enter is pressed `text` is left alone; ImGui keeps the unfinished edit while the field
    // is active.
    if (!ImGui::InputText(label.c_str(), buffer, sizeof buffer, ImGuiInputTextFlags_EnterReturnsTrue))
        return false;
    text = buffer;
    return true;
}

void ToolGui::PushId(int id) {
    ImGui::PushID(id);
}

void ToolGui::PopId() {
    ImGui::PopID();
}

ToolGui::Canvas ToolGui::BeginCanvas(const char* id, float width, float height) {
    const ImVec2 origin = ImGui::GetCursorScreenPos();
    canvasX_ = origin.x;
    canvasY_ = origin.y;
    // The invisible button reserves the area and takes the pointer. The item queries below refer
    // to the last submitted widget, so nothing else may be submitted before them.
    ImGui::InvisibleButton(id, ImVec2(width, height));
    Canvas c;
    c.width = width;
    c.height = height;
    c.hovered = ImGui::IsItemHovered();
    const ImVec2 mouse = ImGui::GetIO().MousePos;
    // With the origin at (100, 50), a mouse at (130, 70) becomes (30, 20). During a drag that
    // leaves the area, the result can be negative or exceed the size.
    c.pointerX = mouse.x - origin.x;
    c.pointerY = mouse.y - origin.y;
    c.pressed = ImGui::IsItemActivated();
    c.held = ImGui::IsItemActive();
    c.released = ImGui::IsItemDeactivated();
    // Clips shapes to the canvas and, through the last argument, to the clip already in force.
    // EndCanvas pops it; otherwise later widgets would be clipped too.
    ImGui::GetWindowDrawList()->PushClipRect(origin, ImVec2(origin.x + width, origin.y + height), true);
    return c;
}

void ToolGui::FillRect(float x0, float y0, float x1, float y1, uint32_t rgba) {
    ImGui::GetWindowDrawList()->AddRectFilled(ImVec2(canvasX_ + x0, canvasY_ + y0),
                                              ImVec2(canvasX_ + x1, canvasY_ + y1), Colour(rgba), 3.0f);
}

void ToolGui::OutlineRect(float x0, float y0, float x1, float y1, uint32_t rgba, float thickness) {
    ImGui::GetWindowDrawList()->AddRect(ImVec2(canvasX_ + x0, canvasY_ + y0),
                                        ImVec2(canvasX_ + x1, canvasY_ + y1), Colour(rgba), 3.0f, 0,
                                        thickness);
}

void ToolGui::Line(float x0, float y0, float x1, float y1, uint32_t rgba, float thickness) {
    ImGui::GetWindowDrawList()->AddLine(ImVec2(canvasX_ + x0, canvasY_ + y0),
                                        ImVec2(canvasX_ + x1, canvasY_ + y1), Colour(rgba), thickness);
}

void ToolGui::Label(float x, float y, uint32_t rgba, const std::string& text) {
    ImDrawList* list = ImGui::GetWindowDrawList();
    const ImVec2 at(canvasX_ + x, canvasY_ + y);
    // A dark edge keeps the label readable over any footprint.
    list->AddText(ImVec2(at.x + 1, at.y + 1), IM_COL32(0, 0, 0, 200), text.c_str());
    list->AddText(at, Colour(rgba), text.c_str());
}

void ToolGui::EndCanvas() {
    ImGui::GetWindowDrawList()->PopClipRect();
}

// Acts on ImGui's current window, so to reach a scrolled region it is called between BeginScrolled
// and EndScrolled, as is SetScrollY.
float ToolGui::ScrollY() const {
    return ImGui::GetScrollY();
}

void ToolGui::SetScrollY(float y) {
    ImGui::SetScrollY(y);
}

int ToolGui::Shortcut(char letter) const {
    if (ImGui::GetIO().WantTextInput) return 0;
    // Repeats count: with "zzy" recorded, 'z' gives 2 and 'y' gives 1. Reading does not use them
    // up, so asking twice in a frame gives the same answer.
    return static_cast<int>(std::count(shortcuts_.begin(), shortcuts_.end(), letter));
}

}  // namespace platform
