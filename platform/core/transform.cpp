/*
 * Stores each pose relative to its parent and works out world matrices and rotations only when
 * read, caching them until a change marks them dirty. Setters, including the world-space ones, end
 * in local values and MarkDirty, which passes the change down the tree and puts each moved
 * transform on its watcher's list. The quiet flag cuts repeated passes short, so reads that matter
 * to a cache must clear it through Unquiet. Structural changes instead bump tree versions up
 * through the ancestors.
 */
#include "platform/core/transform.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/game_object.h"
#include "platform/core/math.h"
#include "platform/core/scene.h"

namespace platform {

Transform::Transform(GameObject& owner) {
    gameObject_ = &owner;
}

Transform::~Transform() {
    SetChangeList(nullptr);
}

// Passing the list already in use only swaps the watcher; pending changes stay noted.
void Transform::SetChangeList(std::vector<Transform*>* list, void* watcher) {
    changeWatcher_ = list ? watcher : nullptr;
    if (list == changeList_) return;
    Unquiet();  // the next change must reach the new list
    // The watcher may have taken entries off before calling ClearChanged, so the slot can lie past
    // the end or hold another transform; only an entry that is still this one is nulled.
    if (changeList_ && changed_ && changeSlot_ < changeList_->size() && (*changeList_)[changeSlot_] == this)
        (*changeList_)[changeSlot_] = nullptr;
    changed_ = false;
    changeList_ = list;
}

void Transform::MarkDirty() {
    // Marked before, and nothing here or below has been looked at since: all of it is marked
    // still (moving a coin's spin then its bob marks its tree once).
    if (quiet_) return;
    ++version_;
    dirty_ = true;
    // At most one entry per transform until ClearChanged, however often it moves.
    if (changeList_ && !changed_) {
        changed_ = true;
        changeSlot_ = changeList_->size();
        changeList_->push_back(this);
    }
    for (Transform* c : children_)
        c->MarkDirty();
    // Set last, once every child has returned quiet, so that quiet here implies quiet all the way
    // down.
    quiet_ = true;
}

void Transform::Unquiet() const {
    // Can stop at the first transform that isn't quiet, since none of its ancestors can be quiet
    // either.
    for (const Transform* t = this; t && t->quiet_; t = t->parent_)
        t->quiet_ = false;
}

// Reading counts as a look: without it, a later change could return early from MarkDirty and leave
// the caller's remembered version current.
uint64_t Transform::version() const {
    Unquiet();
    return version_;
}

void Transform::SetLocalPosition(const glm::vec3& p) {
    localPosition_ = p;
    MarkDirty();
}

void Transform::SetLocalRotation(const glm::quat& r) {
    // Normalise only what needs it, so that writing back a stored rotation changes nothing.
    const float len2 = glm::dot(r, r);
    // A quaternion of length 2 has a squared length of 4 and is normalised; one within 1e-6 of 1
    // is stored bit for bit.
    localRotation_ = std::abs(len2 - 1.0f) > 1e-6f ? glm::normalize(r) : r;
    MarkDirty();
}

void Transform::SetLocalScale(const glm::vec3& s) {
    localScale_ = s;
    MarkDirty();
}

glm::vec3 Transform::localEulerAngles() const {
    return QuatToEuler(localRotation_);
}
void Transform::SetLocalEulerAngles(const glm::vec3& degrees) {
    SetLocalRotation(EulerToQuat(degrees));
}

const glm::mat4& Transform::localToWorldMatrix() const {
    if (dirty_) {
        // Applied to a point from right to left: scale, then rotation, then translation.
        glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                          glm::scale(glm::mat4(1.0f), localScale_);
        if (parent_) {
            // The recursion brings dirty ancestors up to date first, so one read deep in the tree
            // refreshes the whole chain above it.
            localToWorld_ = parent_->localToWorldMatrix() * local;
            // Kept apart from the matrix, whose axes may carry scale and skew; normalising stops
            // rounding error growing with depth.
            worldRotation_ = glm::normalize(parent_->rotation() * localRotation_);
        } else {
            localToWorld_ = local;
            worldRotation_ = localRotation_;
        }
        dirty_ = false;
        quiet_ = false;  // the dirty ancestors were worked out too, which ended theirs
    }
    return localToWorld_;
}

glm::mat4 Transform::worldToLocalMatrix() const {
    return glm::inverse(localToWorldMatrix());
}

glm::vec3 Transform::position() const {
    return glm::vec3(localToWorldMatrix()[3]);
}

glm::quat Transform::rotation() const {
    // Called for its side effect: it refreshes worldRotation_ when dirty.
    localToWorldMatrix();
    return worldRotation_;
}

glm::vec3 Transform::lossyScale() const {
    if (!parent_) return localScale_;
    return parent_->lossyScale() * localScale_;
}

void Transform::SetPosition(const glm::vec3& p) {
    if (!parent_) {
        SetLocalPosition(p);
        return;
    }
    // Under an unrotated, unscaled parent at (10, 0, 0), a world position of (12, 0, 0) is stored
    // as (2, 0, 0).
    SetLocalPosition(glm::vec3(parent_->worldToLocalMatrix() * glm::vec4(p, 1.0f)));
}

void Transform::SetRotation(const glm::quat& r) {
    if (!parent_) {
        SetLocalRotation(r);
        return;
    }
    // World rotation is parent times local, so the parent's inverse goes on the left.
    SetLocalRotation(glm::inverse(parent_->rotation()) * r);
}

glm::vec3 Transform::eulerAngles() const {
    return QuatToEuler(rotation());
}
void Transform::SetEulerAngles(const glm::vec3& degrees) {
    SetRotation(EulerToQuat(degrees));
}

void Transform::SetPositionAndRotation(const glm::vec3& p, const glm::quat& r) {
    SetPosition(p);
    SetRotation(r);
}

glm::vec3 Transform::forward() const {
    return rotation() * glm::vec3(0, 0, 1);
}
glm::vec3 Transform::up() const {
    return rotation() * glm::vec3(0, 1, 0);
}
glm::vec3 Transform::right() const {
    return rotation() * glm::vec3(1, 0, 0);
}

glm::vec3 Transform::TransformPoint(const glm::vec3& local) const {
    return glm::vec3(localToWorldMatrix() * glm::vec4(local, 1.0f));
}
glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const {
    return glm::vec3(worldToLocalMatrix() * glm::vec4(world, 1.0f));
}
// Only rotation applies, so the length is kept whatever the scale; TransformPoint also applies
// scale and translation.
glm::vec3 Transform::TransformDirection(const glm::vec3& local) const {
    return rotation() * local;
}
glm::vec3 Transform::InverseTransformDirection(const glm::vec3& world) const {
    return glm::inverse(rotation()) * world;
}

void Transform::Translate(const glm::vec3& delta, bool worldSpace) {
    // A local delta is turned but not scaled: moving by 1 covers one world unit even on an object
    // scaled by 2.
    SetPosition(position() + (worldSpace ? delta : TransformDirection(delta)));
}

void Transform::Rotate(const glm::vec3& eulerDegrees, bool worldSpace) {
    const glm::quat q = EulerToQuat(eulerDegrees);
    if (worldSpace) {
        // Multiplying on the left turns about the world axes, on the right about the object's own.
        SetRotation(q * rotation());
    } else {
        SetLocalRotation(localRotation_ * q);
    }
}

void Transform::LookAt(const glm::vec3& worldPoint, const glm::vec3& worldUp) {
    const glm::vec3 dir = worldPoint - position();
    // A point closer than about 1e-6 gives no usable direction, so the rotation stays as it is.
    if (glm::dot(dir, dir) < 1e-12f) return;
    SetRotation(LookRotation(dir, worldUp));
}

void Transform::LookAt(const Transform& target, const glm::vec3& worldUp) {
    LookAt(target.position(), worldUp);
}

void Transform::NoteTreeChange() {
    for (Transform* t = this; t; t = t->parent_)
        ++t->treeVersion_;
}

void Transform::DetachFromParent() {
    if (!parent_) return;
    // Must run while parent_ is still set, so the old ancestors learn of the loss.
    parent_->NoteTreeChange();
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    parent_ = nullptr;
}

void Transform::SetParent(Transform* newParent, bool keepWorldPose) {
    if (newParent == parent_) return;
    // A transform can't become its own descendant.
    if (newParent && (newParent == this || newParent->IsChildOf(*this))) return;

    // Read before detaching, while the old parent still counts. The matrix read also ends any
    // quiet state here, so the MarkDirty below reaches the children.
    const glm::vec3 worldPos = position();
    const glm::quat worldRot = rotation();
    const glm::vec3 worldScale = lossyScale();

    DetachFromParent();
    parent_ = newParent;
    if (newParent) {
        newParent->children_.push_back(this);
        newParent->NoteTreeChange();
    }

    if (keepWorldPose) {
        if (newParent) {
            localPosition_ = glm::vec3(newParent->worldToLocalMatrix() * glm::vec4(worldPos, 1.0f));
            localRotation_ = glm::normalize(glm::inverse(newParent->rotation()) * worldRot);
            const glm::vec3 ps = newParent->lossyScale();
            // A world scale of 6 under a parent scale of 2 is stored as 3; an axis where the
            // parent's scale is 0 gets 0 instead of a division by zero.
            localScale_ =
                glm::vec3(ps.x != 0 ? worldScale.x / ps.x : 0.0f, ps.y != 0 ? worldScale.y / ps.y : 0.0f,
                          ps.z != 0 ? worldScale.z / ps.z : 0.0f);
        } else {
            localPosition_ = worldPos;
            localRotation_ = worldRot;
            localScale_ = worldScale;
        }
    }
    MarkDirty();
    // The active state depends on the ancestors too; with no parent, nothing above holds the
    // object inactive.
    gameObject().RefreshActive(newParent ? newParent->gameObject().activeInHierarchy() : true);
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[static_cast<size_t>(index)];
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    const auto& s = parent_->children_;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    parent_->NoteTreeChange();
    auto& s = parent_->children_;
    s.erase(std::remove(s.begin(), s.end(), this), s.end());
    // The index counts places after removal: in A, B, C, moving A to 1 gives B, A, C, and anything
    // from 2 up puts it last.
    index = std::clamp(index, 0, static_cast<int>(s.size()));
    s.insert(s.begin() + index, this);
}

void Transform::SetAsLastSibling() {
    if (parent_) SetSiblingIndex(static_cast<int>(parent_->children_.size()));
}

// The walk starts at this transform, so it counts as a child of itself.
bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &ancestor) return true;
    return false;
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_)
        t = t->parent_;
    return *t;
}

Transform* Transform::Find(const std::string& childName) const {
    // Among children of the same name, the first in sibling order wins.
    for (Transform* c : children_)
        if (c->gameObject().name() == childName) return c;
    return nullptr;
}

}  // namespace platform
