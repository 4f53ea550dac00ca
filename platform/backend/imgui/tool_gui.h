#pragma once
// The few Dear ImGui widgets a tool window (the level editor) is drawn with, behind names of our
// own: only this folder includes ImGui's headers. Colours are 0xRRGGBBAA. Called between the
// overlay's frame start and end (ImGuiToolOverlay), on the main thread.
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

class ToolGui {
  public:
    // The window's size in points.
    float DisplayWidth() const;
    float DisplayHeight() const;

    // A panel at a fixed place and size; Begin's result says whether its contents are drawn, and
    // EndPanel is called either way.
    bool BeginPanel(const char* title, float x, float y, float width, float height);
    void EndPanel();
    // A scrolled region inside a panel; 0 for the rest of the panel's width or height.
    void BeginScrolled(const char* id, float width, float height);
    void EndScrolled();

    void Text(const std::string& text);
    void TextColoured(uint32_t rgba, const std::string& text);
    void TextDim(const std::string& text);
    void TextWrapped(const std::string& text);
    void Heading(const std::string& text);
    void Separator();
    void SameLine();
    // A tooltip for the last widget while the pointer rests on it.
    void Tooltip(const std::string& text);

    bool Button(const std::string& label);
    // A button greyed out and dead when `enabled` is false.
    bool Button(const std::string& label, bool enabled);
    bool Selectable(const std::string& label, bool selected);
    // Field editors: true when the value changed this frame.
    bool InputFloat(const std::string& label, float& value, float step);
    bool InputInt(const std::string& label, int& value);
    bool Checkbox(const std::string& label, bool& value);
    bool Combo(const std::string& label, int& index, const std::vector<std::string>& items);
    // True when Enter was pressed in it.
    bool InputText(const std::string& label, std::string& text);
    void PushId(int id);
    void PopId();

    // A drawing area of the given size at the cursor, taking the pointer. Positions are relative
    // to its top left corner.
    struct Canvas {
        float width = 0, height = 0;
        bool hovered = false;
        float pointerX = 0, pointerY = 0;
        bool pressed = false;   // the left button went down over it this frame
        bool held = false;      // the left button is down and went down over it
        bool released = false;  // the left button came up this frame
    };
    Canvas BeginCanvas(const char* id, float width, float height);
    void FillRect(float x0, float y0, float x1, float y1, uint32_t rgba);
    void OutlineRect(float x0, float y0, float x1, float y1, uint32_t rgba, float thickness);
    void Line(float x0, float y0, float x1, float y1, uint32_t rgba, float thickness);
    void Label(float x, float y, uint32_t rgba, const std::string& text);
    void EndCanvas();
    // The scrolled region's vertical scroll, read or set.
    float ScrollY() const;
    void SetScrollY(float y);

    // How many times Ctrl and the key of a letter (a-z) were pressed since the last frame; 0 while
    // a field is being typed in.
    int Shortcut(char letter) const;
    // The overlay's record of the Ctrl+letter keys pressed since the last frame.
    void SetShortcuts(std::string letters) { shortcuts_ = std::move(letters); }

  private:
    float canvasX_ = 0, canvasY_ = 0;
    std::string shortcuts_;
};

}  // namespace platform
