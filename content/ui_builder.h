#pragma once
// Small helpers for authoring screen-space UI in code: each makes a child element with its rect
// placed from an anchor, a position and a size in reference-canvas units (1080×1920).
#include <glm/glm.hpp>
#include <memory>
#include <string>

#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/icons.h"
#include "platform/ui/image.h"
#include "platform/ui/orientation_layout.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"

namespace content::Ui {

struct Place {
    glm::vec2 anchor{0.5f, 0.5f};
    glm::vec2 position{0.0f, 0.0f};
    glm::vec2 size{100.0f, 100.0f};
    glm::vec2 pivot{0.5f, 0.5f};
};

platform::GameObject& Element(platform::Transform& parent, const std::string& name, const Place& place);
// The element keeps its place on a portrait screen and takes `landscape` on one wider than tall.
platform::OrientationLayout& Landscape(platform::GameObject& element, const Place& landscape);
platform::OrientationLayout& Landscape(platform::Component& element, const Place& landscape);
// The same for a rect given by its values (an element that stretches, say).
platform::OrientationLayout& LandscapeRect(platform::GameObject& element,
                                           const platform::OrientationLayout::Values& landscape);
// A screen-space canvas on which the whole reference area (1080×1920, turned for a landscape
// screen) is always on screen.
platform::Canvas& MakeCanvas(platform::Scene& scene, const std::string& name, int sortingOrder = 0);
// A rounded panel in the palette's panel colour (or the colour given).
platform::Image& Panel(platform::Transform& parent, const std::string& name, const Place& place,
                       const glm::vec4& color, float cornerRadius = 36.0f);
// Bold white text with a dark outline: the look of the game's numbers.
platform::Text& Label(platform::Transform& parent, const std::string& name, const Place& place,
                      const std::string& text, float fontSize,
                      platform::TextAnchor alignment = platform::TextAnchor::MiddleCenter);
platform::Image& Icon(platform::Transform& parent, const std::string& name, const Place& place,
                      platform::UiIcon icon, const glm::vec4& tint = glm::vec4(1.0f));
// A rounded button with a label; the returned button's onClick is for the caller.
platform::Button& TextButton(platform::Transform& parent, const std::string& name, const Place& place,
                             const std::string& text, float fontSize, const glm::vec4& color);
platform::Button& IconButton(platform::Transform& parent, const std::string& name, const Place& place,
                             platform::UiIcon icon, const glm::vec4& color);
// A round option switch showing `on` or `off` icons.
platform::Toggle& IconToggle(platform::Transform& parent, const std::string& name, const Place& place,
                             platform::UiIcon on, platform::UiIcon off, const glm::vec4& color);

}  // namespace content::Ui
