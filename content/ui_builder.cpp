/*
 * Builds UI elements in layers: Element creates a child with its rect, Panel, Label and Icon add
 * one visual to such a child, and the button and toggle helpers put a label or icons on a Panel.
 * Each returns the component it added, through which the caller reaches the object. The landscape
 * helpers work on an element that already has its portrait rect, so they come after it is built
 * and placed.
 */
#include "content/ui_builder.h"

#include "content/palette.h"
#include "platform/core/scene.h"

namespace content::Ui {

platform::GameObject& Element(platform::Transform& parent, const std::string& name, const Place& place) {
    platform::GameObject& go = parent.scene().CreateGameObject(name, &parent);
    auto& rect = go.AddComponent<platform::RectTransform>();
    // One anchor point serves for both corners, so sizeDelta is the element's actual size rather
    // than an addition to a stretched one.
    rect.SetAnchors(place.anchor);
    rect.pivot = place.pivot;
    rect.anchoredPosition = place.position;
    rect.sizeDelta = place.size;
    return go;
}

platform::OrientationLayout& LandscapeRect(platform::GameObject& element,
                                           const platform::OrientationLayout::Values& landscape) {
    // An element that already has a layout keeps it, so a repeated call replaces the values
    // instead of adding a second component.
    auto* shape = element.GetComponent<platform::OrientationLayout>();
    if (!shape) shape = &element.AddComponent<platform::OrientationLayout>();
    // Portrait is a copy of the rect as it stands now; a later edit of the rect does not reach it.
    // Without a rect, the layout's portrait values stay as they were.
    if (const auto* rect = element.GetComponent<platform::RectTransform>())
        shape->portrait = platform::OrientationLayout::Of(*rect);
    shape->landscape = landscape;
    return *shape;
}

platform::OrientationLayout& Landscape(platform::GameObject& element, const Place& place) {
    // The anchor is passed as both minimum and maximum, giving a fixed-size rect; an element that
    // stretches needs LandscapeRect with two different anchors.
    return LandscapeRect(element, platform::OrientationLayout::Values{place.anchor, place.anchor, place.pivot,
                                                                      place.position, place.size});
}

platform::OrientationLayout& Landscape(platform::Component& element, const Place& place) {
    return Landscape(element.gameObject(), place);
}

platform::Canvas& MakeCanvas(platform::Scene& scene, const std::string& name, int sortingOrder) {
    // Created without a parent, so the canvas is a root object of the scene.
    platform::GameObject& go = scene.CreateGameObject(name);
    go.AddComponent<platform::RectTransform>();
    auto& canvas = go.AddComponent<platform::Canvas>();
    canvas.scaleMode = platform::Canvas::ScaleMode::FitReference;
    canvas.sortingOrder = sortingOrder;
    return canvas;
}

platform::Image& Panel(platform::Transform& parent, const std::string& name, const Place& place,
                       const glm::vec4& color, float cornerRadius) {
    auto& image = Element(parent, name, place).AddComponent<platform::Image>();
    image.color = color;
    image.cornerRadius = cornerRadius;
    return image;
}

platform::Text& Label(platform::Transform& parent, const std::string& name, const Place& place,
                      const std::string& text, float fontSize, platform::TextAnchor alignment) {
    auto& label = Element(parent, name, place).AddComponent<platform::Text>();
    label.SetText(text);
    label.fontSize = fontSize;
    label.alignment = alignment;
    label.color = Palette::TextLight;
    label.outline = true;
    label.outlineColor = Palette::TextOutline;
    // The outline grows with the text: a font size of 100 gets an outline of 7.
    label.outlineWidth = fontSize * 0.07f;
    return label;
}

platform::Image& Icon(platform::Transform& parent, const std::string& name, const Place& place,
                      platform::UiIcon icon, const glm::vec4& tint) {
    auto& image = Element(parent, name, place).AddComponent<platform::Image>();
    image.sprite = platform::UiIcons::Get(icon);
    image.color = tint;
    // An icon takes no pointer hits, so a press on it reaches the button or toggle face beneath.
    image.raycastTarget = false;
    return image;
}

platform::Button& TextButton(platform::Transform& parent, const std::string& name, const Place& place,
                             const std::string& text, float fontSize, const glm::vec4& color) {
    // A radius of half the height makes the ends semicircles: a face 120 high gets 60, and a
    // square one becomes a circle.
    platform::Image& face = Panel(parent, name, place, color, place.size.y * 0.5f);
    auto& button = face.gameObject().AddComponent<platform::Button>();
    // The label is as large as the face and centred on it, apart from a shift of 4 units along y.
    // Its pivot is left at Place's default centre, whatever pivot the button itself has.
    Label(face.transform(), "Label", {{0.5f, 0.5f}, {0, 4}, place.size}, text, fontSize);
    return button;
}

platform::Button& IconButton(platform::Transform& parent, const std::string& name, const Place& place,
                             platform::UiIcon icon, const glm::vec4& color) {
    platform::Image& face = Panel(parent, name, place, color, place.size.y * 0.5f);
    auto& button = face.gameObject().AddComponent<platform::Button>();
    // At 0.62 of the face, an icon on a 100-unit button is 62 wide and leaves a margin of 19 on
    // each side.
    Icon(face.transform(), "Icon", {{0.5f, 0.5f}, {0, 0}, place.size * 0.62f}, icon);
    return button;
}

platform::Toggle& IconToggle(platform::Transform& parent, const std::string& name, const Place& place,
                             platform::UiIcon on, platform::UiIcon off, const glm::vec4& color) {
    platform::Image& face = Panel(parent, name, place, color, place.size.y * 0.5f);
    auto& toggle = face.gameObject().AddComponent<platform::Toggle>();
    // Both icons are made at the same spot and size, and the toggle is given each one for its
    // state, so the switch changes picture without moving.
    toggle.graphic = &Icon(face.transform(), "On", {{0.5f, 0.5f}, {0, 0}, place.size * 0.62f}, on);
    toggle.graphicOff = &Icon(face.transform(), "Off", {{0.5f, 0.5f}, {0, 0}, place.size * 0.62f}, off);
    return toggle;
}

}  // namespace content::Ui
