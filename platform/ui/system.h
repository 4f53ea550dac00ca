#pragma once
// The UI toolkit's scene module: each frame, after LateUpdate, it hands this frame's pointer
// presses, drags and releases to buttons, toggles and joysticks and lays the canvases out for the
// screen; the draw list the renderer paints over the 3D scene is built when it is asked for, so a
// run that draws nothing (headless) builds none.
//
//   auto& ui = UiSystem::Of(scene);     // created on first use (a Canvas creates it too)
//   ui.SetScreenSize(1080, 1920);       // else the Input's screen size
//   renderer: if (auto* ui = scene.GetModule<UiSystem>()) Draw(ui->drawList());
//
// Pointers: every touch is a pointer; without touches, the mouse's left button is one. Draw order
// follows the hierarchy (parents under children, earlier siblings under later ones) and canvases
// by sortingOrder; ray-casts report the reverse, topmost first.
#include <glm/glm.hpp>
#include <unordered_map>
#include <vector>

#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/input/pointer_over_ui.h"
#include "platform/render/draw_list.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_atlas.h"

namespace platform {

class Canvas;
class CanvasGroup;
class Graphic;
class GameObject;
class Selectable;
class Font;
class Input;
class Transform;

struct UiRaycastResult {
    Graphic* graphic = nullptr;
    GameObject* gameObject = nullptr;
    Canvas* canvas = nullptr;
    int depth = 0;  // draw order within all canvases: higher is nearer the viewer
};

class UiSystem : public SceneModule, public PointerOverUi {
  public:
    // The scene's UI system, created on first use.
    static UiSystem& Of(Scene& scene);

    explicit UiSystem(Scene& scene);
    ~UiSystem() override;

    // Screen size in pixels the canvases are laid out for. Until set, the Input's size is used
    // (1080×1920 without an Input).
    void SetScreenSize(int width, int height);
    glm::ivec2 screenSize() const;
    // What covers the screen's edges (a notch, rounded corners, a home bar), in pixels: left,
    // bottom, right, top. SafeArea elements keep clear of it. None until set.
    void SetSafeAreaInsets(glm::vec4 insets) { safeAreaInsets_ = insets; }
    glm::vec4 safeAreaInsets() const { return safeAreaInsets_; }

    // The UI triangles of the last layout, built on the first request after it. They draw from the
    // atlas's pages, so a UI whose textures all fit is one batch.
    const DrawList& drawList();
    UiAtlas& atlas() { return atlas_; }

    // Elements under a screen point (pixels, bottom-left origin), topmost first: graphics with
    // raycastTarget on enabled components of active objects, not under a canvas group that lets
    // ray-casts through.
    std::vector<UiRaycastResult> RaycastAll(glm::vec2 screenPoint);
    bool IsPointerOverUI(glm::vec2 screenPoint) override;
    // At the current pointer: the first touch if any, else the mouse.
    bool IsPointerOverUI();
    // The selectable a press at this point would go to (null: none).
    Selectable* PressTargetAt(glm::vec2 screenPoint);

    // Dispatches and lays out once per scene frame: FrameEnd calls it, and a module whose FrameEnd
    // runs before this one's (a renderer added first) may call it to draw this frame's UI rather
    // than the previous frame's.
    void UpdateFrame();

    // The frame's steps (public for tools and tests). A press or a release lays the UI out for its
    // hit test; the frame's layout follows the handlers, so that what they moved is in place.
    void Layout();
    void DispatchPointers();
    void BuildDrawList();

    void FrameEnd(Scene& scene) override;
    void Shutdown(Scene& scene) override;

    // Called by Canvas.
    void Register(Canvas& canvas);
    void Unregister(Canvas& canvas);

  private:
    struct PointerState {
        Ref<Selectable> target;
        glm::vec2 pressPosition{0, 0};
        glm::vec2 lastPosition{0, 0};
    };
    struct Pointer {
        int64_t id;
        glm::vec2 position;
        bool down, held, up;
    };

    // One element of the layout plan: the canvases' trees in layout order, parents first.
    struct LayoutNode {
        GameObject* object;
        RectTransform* rect;  // null: an element without one lays its children out in an empty rect
        int parent;           // index of the parent's node; -1: the canvas itself
        int end;              // one past the last node below it
        int firstSelectable, selectableCount;  // in layoutSelectables_
        int firstGroup, groupCount;            // its canvas groups, in layoutGroups_
        uint64_t id;                           // the object's instance id and its tree's version when planned
        uint64_t treeVersion;
    };

    std::vector<Canvas*> RootCanvases();
    // The plan follows the tree: it is rebuilt when a canvas's tree or the set of canvases changes.
    bool PlanHolds(const std::vector<Canvas*>& roots) const;
    void PlanLayout(const std::vector<Canvas*>& roots);
    // Plans the children of a parent, taking over the previous plan's part for each child whose
    // tree has not changed; [oldFirst, oldEnd) is where the parent's children were in it.
    void PlanChildren(Transform& parent, int parentNode, int oldFirst, int oldEnd);
    void TakeOverPlanned(int oldNode, int parentNode);
    void CollectHits(Transform& t, Canvas& canvas, glm::vec2 point, std::vector<UiRaycastResult>& hits,
                     int& depth);
    void DrawTree(Transform& t, float alpha);
    std::vector<Pointer> CurrentPointers() const;
    Input* input() const;

    Scene& scene_;
    std::vector<Ref<Canvas>> canvases_;  // in registration order
    std::unordered_map<int64_t, PointerState> pointers_;
    DrawList drawList_;
    UiAtlas atlas_;
    bool drawListStale_ = true;  // laid out since the draw list was built
    std::vector<Canvas*> plannedRoots_;
    std::vector<int> rootNodeEnds_;  // per planned root: one past its last node
    std::vector<LayoutNode> layoutNodes_;
    std::vector<Selectable*> layoutSelectables_;
    std::vector<CanvasGroup*> layoutGroups_;
    std::vector<UiRect> layoutRects_;
    std::vector<char> layoutAllows_;  // per node: whether the canvas groups let it be used
    // Per planned root: the top of its tree and that tree's version (a change anywhere in it,
    // above the canvas too, calls for a new plan), and the canvas groups on the canvas and above
    // it, nearest first, in rootGroups_.
    std::vector<const Transform*> plannedTops_;
    std::vector<uint64_t> plannedTreeVersions_;
    std::vector<int> rootGroupEnds_;
    std::vector<CanvasGroup*> rootGroups_;
    std::vector<uint64_t> plannedRootIds_;  // per planned root: its instance id
    // The previous plan while the next is made.
    std::vector<LayoutNode> oldNodes_;
    std::vector<Selectable*> oldSelectables_;
    std::vector<CanvasGroup*> oldGroups_;
    bool planValid_ = false;
    glm::vec2 laidOutScreen_{0, 0};
    glm::ivec2 screenSize_{0, 0};
    glm::vec4 safeAreaInsets_{0.0f};
    bool screenSizeSet_ = false;
    int updatedFrame_ = -1;
};

}  // namespace platform
