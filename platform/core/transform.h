#pragma once
// Position, rotation and scale of a game object relative to its parent, and the hierarchy.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <vector>

#include "platform/core/component.h"

namespace platform {

class Transform : public Component {
  public:
    // Local pose, relative to the parent.
    const glm::vec3& localPosition() const { return localPosition_; }
    const glm::quat& localRotation() const { return localRotation_; }
    const glm::vec3& localScale() const { return localScale_; }
    void SetLocalPosition(const glm::vec3& p);
    void SetLocalRotation(const glm::quat& r);
    void SetLocalScale(const glm::vec3& s);
    glm::vec3 localEulerAngles() const;
    void SetLocalEulerAngles(const glm::vec3& degrees);

    // World pose.
    glm::vec3 position() const;
    glm::quat rotation() const;
    // World scale, ignoring any skew from rotated parents.
    glm::vec3 lossyScale() const;
    void SetPosition(const glm::vec3& p);
    void SetRotation(const glm::quat& r);
    glm::vec3 eulerAngles() const;
    void SetEulerAngles(const glm::vec3& degrees);
    void SetPositionAndRotation(const glm::vec3& p, const glm::quat& r);

    glm::vec3 forward() const;
    glm::vec3 up() const;
    glm::vec3 right() const;

    const glm::mat4& localToWorldMatrix() const;
    glm::mat4 worldToLocalMatrix() const;
    glm::vec3 TransformPoint(const glm::vec3& local) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& world) const;
    glm::vec3 TransformDirection(const glm::vec3& local) const;
    glm::vec3 InverseTransformDirection(const glm::vec3& world) const;

    void Translate(const glm::vec3& delta, bool worldSpace = false);
    void Rotate(const glm::vec3& eulerDegrees, bool worldSpace = false);
    void LookAt(const glm::vec3& worldPoint, const glm::vec3& worldUp = glm::vec3(0, 1, 0));
    void LookAt(const Transform& target, const glm::vec3& worldUp = glm::vec3(0, 1, 0));

    // Hierarchy.
    Transform* parent() const { return parent_; }
    // keepWorldPose: the world pose stays as it is; else the local values stay.
    void SetParent(Transform* newParent, bool keepWorldPose = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& children() const { return children_; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    bool IsChildOf(const Transform& ancestor) const;
    Transform& root();
    // Child by name (direct children only); null when absent.
    Transform* Find(const std::string& childName) const;

    // Bumped on every change of this transform or an ancestor (for caches such as physics).
    uint64_t version() const;
    // Counts changes of the tree from here down: a child came, went or changed places among its
    // siblings anywhere below, or a component came or went on this object or one below. A module
    // that keeps a plan of part of the tree (the UI's layout) rebuilds it when this moves.
    uint64_t treeVersion() const { return treeVersion_; }
    // Bumps the tree version of this transform and of every ancestor.
    void NoteTreeChange();

    // A watcher that keeps many transforms in step (physics) hands in a list: the first change
    // after ClearChanged appends this transform to it once, so the watcher visits only what
    // moved. The watcher takes entries off the list and then calls ClearChanged. Null stops it;
    // a transform on its list when it is replaced or destroyed leaves a null in its place (the
    // watcher skips nulls), so many transforms going at once cost no search of the list.
    void SetChangeList(std::vector<Transform*>* list, void* watcher = nullptr);
    // What the watcher handed in with its list, so that it finds its own record of this
    // transform without a search.
    void* changeWatcher() const { return changeWatcher_; }
    void ClearChanged() {
        Unquiet();
        changed_ = false;
    }
    ~Transform() override;

  private:
    friend class GameObject;
    friend class Scene;
    explicit Transform(GameObject& owner);
    void MarkDirty();
    // Something looked at this transform: it and its ancestors are no longer quiet.
    void Unquiet() const;
    void DetachFromParent();

    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale_{1.0f};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    mutable glm::mat4 localToWorld_{1.0f};
    mutable glm::quat worldRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    mutable bool dirty_ = true;
    // Marked dirty, and since then nothing has read this transform's version or matrix, or that of
    // one below it, or taken it off a change list: everything below is dirty and on its change
    // list, and a change here need not be passed down again. Set only where every descendant is
    // quiet too; a look clears it here and on every quiet ancestor.
    mutable bool quiet_ = false;
    uint64_t version_ = 0;
    uint64_t treeVersion_ = 0;
    std::vector<Transform*>* changeList_ = nullptr;
    void* changeWatcher_ = nullptr;
    bool changed_ = false;   // on changeList_ since the last ClearChanged
    size_t changeSlot_ = 0;  // where on changeList_ it was appended
};

}  // namespace platform
