/*
 * Turns anchors, pivot and offsets into rectangles, and carries points between an element and the
 * screen. Layout() stores the parent's rectangle, which the size and placement queries then read,
 * so a parent has to be laid out before its children. Screen queries rebuild the element's own
 * matrix from its current fields but take the parent's from its Transform.
 */
#include "platform/ui/rect_transform.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/game_object.h"
#include "platform/core/transform.h"

namespace platform {
namespace {

// Local position of the pivot in the parent's space for these values.
glm::vec2 PivotInParent(const RectTransform& r, const UiRect& parent) {
    // With stretched anchors the reference point lies between them at the pivot's fraction.
    // Anchors 0 and 1, pivot 0.5 and a parent spanning −100 to 100 give a reference of 0, to which
    // anchoredPosition is added.
    const glm::vec2 anchorRef = glm::mix(r.anchorMin, r.anchorMax, r.pivot);
    return parent.min() + anchorRef * parent.size() + r.anchoredPosition;
}

glm::vec2 SizeIn(const RectTransform& r, const UiRect& parent) {
    return (r.anchorMax - r.anchorMin) * parent.size() + r.sizeDelta;
}

}  // namespace

void RectTransform::Stretch(float inset) {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    SetOffsets({inset, inset}, {-inset, -inset});
}

void RectTransform::SetOffsets(glm::vec2 newMin, glm::vec2 newMax) {
    sizeDelta = newMax - newMin;
    // Inverts offsetMin(). For Stretch(10) the offsets are 10 and −10, so sizeDelta is −20 and,
    // with pivot 0.5, anchoredPosition is 10 − 10 = 0.
    anchoredPosition = newMin + sizeDelta * pivot;
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    const int i = axis == Axis::Horizontal ? 0 : 1;
    const float parentSize = parentRect_.size()[i];
    // Takes off what the anchors already span: anchors 0.25 and 0.75 in a parent 400 wide cover
    // 200, so a size of 300 needs a sizeDelta of 100.
    sizeDelta[i] = size - (anchorMax[i] - anchorMin[i]) * parentSize;
}

UiRect RectTransform::rect() const {
    const glm::vec2 size = SizeIn(*this, parentRect_);
    return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

UiRect RectTransform::rectInParent() const {
    const UiRect r = rect();
    const glm::vec2 p = PivotInParent(*this, parentRect_);
    return {p.x + r.x, p.y + r.y, r.width, r.height};
}

UiRect RectTransform::Layout(const UiRect& parent) {
    parentRect_ = parent;
    rect_ = rect();
    const glm::vec2 p = PivotInParent(*this, parent);
    Transform& t = transform();
    const glm::vec3 local = t.localPosition();
    // Layout owns x and y but keeps the z it finds. Writing only on a difference leaves the
    // Transform of an unmoved element untouched.
    if (local.x != p.x || local.y != p.y) t.SetLocalPosition({p.x, p.y, local.z});
    return rect_;
}

namespace {

// This element's local-to-screen matrix from the live anchored values (the parent's from its last
// layout), so a query right after moving an element sees the move.
glm::mat4 LiveMatrix(const RectTransform& r) {
    const Transform& t = r.transform();
    const Transform* parent = t.parent();
    // Without a parent that has a RectTransform there is no anchored placement to recompute, so
    // the Transform's own matrix stands.
    if (!parent || !parent->gameObject().GetComponent<RectTransform>()) return t.localToWorldMatrix();
    const glm::vec2 p = PivotInParent(r, r.parentRect());
    glm::mat4 local = glm::translate(glm::mat4(1.0f), glm::vec3(p, t.localPosition().z));
    local *= glm::mat4_cast(t.localRotation());
    local = glm::scale(local, t.localScale());
    return parent->localToWorldMatrix() * local;
}

}  // namespace

std::array<glm::vec2, 4> RectTransform::GetScreenCorners() const {
    const glm::mat4 m = LiveMatrix(*this);
    const UiRect r = rect();
    const glm::vec2 c[4] = {
        {r.x, r.y}, {r.x + r.width, r.y}, {r.x + r.width, r.y + r.height}, {r.x, r.y + r.height}};
    std::array<glm::vec2, 4> out;
    for (int i = 0; i < 4; ++i)
        out[static_cast<size_t>(i)] = glm::vec2(m * glm::vec4(c[i], 0.0f, 1.0f));
    return out;
}

UiRect RectTransform::screenRect() const {
    const auto c = GetScreenCorners();
    glm::vec2 lo = c[0], hi = c[0];
    for (const glm::vec2& p : c) {
        // Rotation or a negative scale can make any corner the lowest or highest, so all four are
        // compared.
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

glm::vec2 RectTransform::screenPosition() const {
    return glm::vec2(LiveMatrix(*this) * glm::vec4(0, 0, 0, 1));
}

glm::vec2 RectTransform::ScreenToLocal(glm::vec2 screenPoint) const {
    const glm::mat4 m = LiveMatrix(*this);
    // The UI is flat: solve within the element's plane (z = 0 locally) using the 2D part.
    const glm::mat2 a{glm::vec2(m[0]), glm::vec2(m[1])};
    const float det = glm::determinant(a);
    // A scale near zero on an axis flattens the element to a line or point, which has no inverse;
    // the answer is then the pivot.
    if (std::abs(det) < 1e-12f) return {0, 0};
    return glm::inverse(a) * (screenPoint - glm::vec2(m[3]));
}

bool RectTransform::ContainsScreenPoint(glm::vec2 screenPoint) const {
    return rect().Contains(ScreenToLocal(screenPoint));
}

}  // namespace platform
