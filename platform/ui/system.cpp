/*
 * Runs a scene's UI: finds the outermost active canvases, flattens their element trees into a
 * parents-first plan, and walks that plan to give elements their rectangles and interactable
 * state. UpdateFrame first dispatches pointers, whose hit tests lay the UI out for themselves,
 * then lays out again so that handler changes are in place. Layout marks the draw list stale and
 * drawList() rebuilds it on request. Hit testing and drawing walk the live trees rather than the
 * plan, in the same order, so the last graphic drawn is the first one hit.
 */
#include "platform/ui/system.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/input/input.h"
#include "platform/render/font.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/graphic.h"
#include "platform/ui/selectable.h"

namespace platform {

UiSystem& UiSystem::Of(Scene& scene) {
    if (auto* ui = scene.GetModule<UiSystem>()) return *ui;
    return scene.AddModule<UiSystem>(scene);
}

UiSystem::UiSystem(Scene& scene) : scene_(scene) {}
UiSystem::~UiSystem() = default;

// Clamped to at least 1 by 1, so canvases are never laid out for an empty screen. From this call
// on the set size wins over the Input's.
void UiSystem::SetScreenSize(int width, int height) {
    screenSize_ = {std::max(width, 1), std::max(height, 1)};
    screenSizeSet_ = true;
}

glm::ivec2 UiSystem::screenSize() const {
    if (screenSizeSet_) return screenSize_;
    if (const Input* in = input()) return in->screenSize();
    return {1080, 1920};
}

// Can be null; the callers here check for it and fall back to a default size or to no pointers.
Input* UiSystem::input() const {
    return scene_.services().input;
}

// Safe to repeat: a canvas already listed is not added twice. The plan is dropped either way, so
// the next layout plans each tree from nothing instead of taking parts over.
void UiSystem::Register(Canvas& canvas) {
    planValid_ = false;
    for (const Ref<Canvas>& c : canvases_)
        if (c.get() == &canvas) return;
    canvases_.emplace_back(canvas);
}

// Also sweeps out references whose canvas is already gone.
void UiSystem::Unregister(Canvas& canvas) {
    planValid_ = false;
    std::erase_if(canvases_, [&](const Ref<Canvas>& c) { return !c || c.get() == &canvas; });
}

// The active canvases with no enabled canvas above them, in draw order. A canvas under a disabled
// one counts as a root itself.
std::vector<Canvas*> UiSystem::RootCanvases() {
    // Dead references go first, because the loop below dereferences each one without a check.
    std::erase_if(canvases_, [](const Ref<Canvas>& c) { return !c; });
    std::vector<Canvas*> roots;
    for (const Ref<Canvas>& ref : canvases_) {
        Canvas* c = ref.get();
        if (!c->isActiveAndEnabled()) continue;
        // A canvas inside another is drawn as part of it.
        const Transform* p = c->transform().parent();
        bool nested = false;
        for (; p && !nested; p = p->parent())
            if (Canvas* outer = p->gameObject().GetComponent<Canvas>(); outer && outer->enabled())
                nested = true;
        if (!nested) roots.push_back(c);
    }
    // Stable, so canvases of equal order stay in registration order: A, B, C with orders 0, 1, 0
    // come out as A, C, B.
    std::stable_sort(roots.begin(), roots.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return roots;
}

// --- layout ---

void UiSystem::Layout() {
    // Set on each layout, changed or not; the triangles are rebuilt when drawList() is next asked
    // for.
    drawListStale_ = true;
    const glm::vec2 screen = screenSize();
    const std::vector<Canvas*> roots = RootCanvases();
    const bool replanned = !PlanHolds(roots);
    if (replanned) PlanLayout(roots);
    // A new plan or a new screen lays out hidden elements too, so that they stand in place for
    // whoever asks before they show; after that hidden subtrees wait until they are shown (the
    // layout of the frame they appear in places them before anything is drawn).
    const bool everything = replanned || screen != laidOutScreen_;
    laidOutScreen_ = screen;
    layoutRects_.resize(layoutNodes_.size());
    layoutAllows_.resize(layoutNodes_.size());
    // Runs on through all the roots and is not reset for each, since rootNodeEnds_ holds running
    // ends over one shared array.
    size_t node = 0;
    for (size_t r = 0; r < roots.size(); ++r) {
        Canvas* canvas = roots[r];
        canvas->LayoutRoot(screen, safeAreaInsets_);
        const UiRect canvasRect = canvas->rectTransform().rect();
        // Ends are cumulative: with rootGroupEnds_ of {2, 2, 5}, root 0 has groups 0 and 1, root 1
        // has none and root 2 has groups 2 to 4.
        const int groupsFirst = r == 0 ? 0 : rootGroupEnds_[r - 1];
        const bool canvasAllows = CanvasGroup::AllowsInteraction(rootGroups_.data() + groupsFirst,
                                                                 rootGroupEnds_[r] - groupsFirst, true);
        for (const size_t end = static_cast<size_t>(rootNodeEnds_[r]); node < end;) {
            const LayoutNode& n = layoutNodes_[node];
            const bool active = n.object->activeInHierarchy();
            if (!active && !everything) {
                // Jumps past the whole hidden subtree, whose entries keep their values from an
                // earlier pass. That holds only while node indices stay the same, which is why a
                // new plan visits everything.
                node = static_cast<size_t>(n.end);
                continue;
            }
            // Parents come before children in the plan and a skipped parent takes its children
            // with it, so the parent's entries were already written in this pass.
            const bool parentAllows =
                n.parent < 0 ? canvasAllows : layoutAllows_[static_cast<size_t>(n.parent)];
            const UiRect& parentRect =
                n.parent < 0 ? canvasRect : layoutRects_[static_cast<size_t>(n.parent)];
            layoutRects_[node] = n.rect ? n.rect->Layout(parentRect) : UiRect{0, 0, 0, 0};
            const bool allows = CanvasGroup::AllowsInteraction(layoutGroups_.data() + n.firstGroup,
                                                               n.groupCount, parentAllows);
            layoutAllows_[node] = allows;
            // Hidden elements are placed when everything is laid out, but their selectables are
            // not tinted until they are active.
            if (n.selectableCount > 0 && active)
                for (int i = 0; i < n.selectableCount; ++i)
                    layoutSelectables_[static_cast<size_t>(n.firstSelectable + i)]->ApplyTint(allows);
            ++node;
        }
    }
}

// Compares the roots in order, so a changed sortingOrder that reorders them also calls for a new
// plan. The planned arrays have one entry per planned root, so once the lists are equal the index
// r is valid in each.
bool UiSystem::PlanHolds(const std::vector<Canvas*>& roots) const {
    if (!planValid_ || roots != plannedRoots_) return false;
    for (size_t r = 0; r < roots.size(); ++r) {
        const Transform& top = roots[r]->transform().root();
        if (&top != plannedTops_[r] || top.treeVersion() != plannedTreeVersions_[r]) return false;
    }
    return true;
}

void UiSystem::PlanLayout(const std::vector<Canvas*>& roots) {
    // An element added or removed changes the trees above it only: the rest of the plan is
    // taken over from the previous one.
    std::swap(oldNodes_, layoutNodes_);
    // Swapping rather than copying moves the previous plan aside cheaply. The three arrays must
    // move together, as nodes refer to the other two by index.
    std::swap(oldSelectables_, layoutSelectables_);
    std::swap(oldGroups_, layoutGroups_);
    const std::vector<int> oldRootEnds = rootNodeEnds_;
    // After a canvas was registered or unregistered no old root is offered for matching, so
    // nothing of the previous plan is reused.
    const std::vector<uint64_t> oldRootIds = planValid_ ? plannedRootIds_ : std::vector<uint64_t>{};
    layoutNodes_.clear();
    layoutSelectables_.clear();
    layoutGroups_.clear();
    rootNodeEnds_.clear();
    plannedTops_.clear();
    plannedTreeVersions_.clear();
    plannedRootIds_.clear();
    rootGroups_.clear();
    rootGroupEnds_.clear();
    for (Canvas* canvas : roots) {
        for (const Transform* t = &canvas->transform(); t; t = t->parent())
            for (CanvasGroup* g : t->gameObject().GetComponents<CanvasGroup>())
                rootGroups_.push_back(g);
        rootGroupEnds_.push_back(static_cast<int>(rootGroups_.size()));
        const uint64_t id = canvas->gameObject().GetInstanceID();
        // An empty range tells PlanChildren that there is nothing to take over for this canvas.
        int oldFirst = 0, oldEnd = 0;
        for (size_t k = 0; k < oldRootIds.size(); ++k)
            if (oldRootIds[k] == id) {
                // With old ends {4, 9}, the second root's nodes were 4 to 8, the range [4, 9).
                oldFirst = k == 0 ? 0 : oldRootEnds[k - 1];
                oldEnd = oldRootEnds[k];
                break;
            }
        // The canvas itself gets no node: its children carry parent -1, and Layout gives them the
        // canvas's own rectangle.
        PlanChildren(canvas->transform(), -1, oldFirst, oldEnd);
        rootNodeEnds_.push_back(static_cast<int>(layoutNodes_.size()));
        const Transform& top = canvas->transform().root();
        plannedTops_.push_back(&top);
        plannedTreeVersions_.push_back(top.treeVersion());
        plannedRootIds_.push_back(id);
    }
    plannedRoots_ = roots;
    planValid_ = true;
    oldNodes_.clear();
    oldSelectables_.clear();
    oldGroups_.clear();
}

// Appends the nodes depth first, each subtree in one unbroken run; Layout's skipping and
// TakeOverPlanned both depend on that.
void UiSystem::PlanChildren(Transform& parent, int parentNode, int oldFirst, int oldEnd) {
    // Children keep their order mostly; one is looked for a few siblings ahead at most.
    constexpr int kLookAhead = 8;
    int cursor = oldFirst;
    for (Transform* child : parent.children()) {
        GameObject& go = child->gameObject();
        if (go.IsDestroyed()) continue;
        const uint64_t id = go.GetInstanceID();
        int match = -1;
        // Steps from sibling to sibling, since a node's end is the index of the next one. If A is
        // removed from A, B, C, B is found on the second look. A new child finds no match and
        // leaves the cursor where it is, so the siblings after it still match.
        for (int c = cursor, looked = 0; c < oldEnd && looked < kLookAhead;
             c = oldNodes_[static_cast<size_t>(c)].end, ++looked)
            if (oldNodes_[static_cast<size_t>(c)].id == id) {
                match = c;
                break;
            }
        if (match >= 0) {
            const LayoutNode& old = oldNodes_[static_cast<size_t>(match)];
            cursor = old.end;
            // An equal version stands for an unchanged subtree, which is copied without visiting
            // its objects. Otherwise this node is planned anew, while its children may still be
            // taken over one by one.
            if (old.treeVersion == child->treeVersion()) {
                TakeOverPlanned(match, parentNode);
                continue;
            }
        }
        // Both first indices are the current array sizes, so what the loop below appends is
        // exactly this node's slice. The end stays 0 until the children have been added.
        LayoutNode n{&go,
                     go.GetComponent<RectTransform>(),
                     parentNode,
                     0,
                     static_cast<int>(layoutSelectables_.size()),
                     0,
                     static_cast<int>(layoutGroups_.size()),
                     0,
                     id,
                     child->treeVersion()};
        for (const auto& c : go.components()) {
            if (c->IsDestroyed()) continue;
            if (auto* s = dynamic_cast<Selectable*>(c.get())) {
                layoutSelectables_.push_back(s);
                ++n.selectableCount;
            }
            if (auto* g = dynamic_cast<CanvasGroup*>(c.get())) {
                layoutGroups_.push_back(g);
                ++n.groupCount;
            }
        }
        // Kept as an index because the recursion appends to layoutNodes_, which may reallocate and
        // leave a reference dangling.
        const int index = static_cast<int>(layoutNodes_.size());
        layoutNodes_.push_back(n);
        if (match >= 0)
            PlanChildren(*child, index, match + 1, oldNodes_[static_cast<size_t>(match)].end);
        else
            PlanChildren(*child, index, 0, 0);
        // Known only now that the subtree is in; a leaf at index 7 gets end 8.
        layoutNodes_[static_cast<size_t>(index)].end = static_cast<int>(layoutNodes_.size());
    }
}

// Copies one subtree of the old plan to the end of the new one, shifting its indices. With old
// node 5 ending at 8 and 3 nodes in the new plan, the shift is -2: the nodes land at 3 to 5, a
// parent of 5 becomes 3 and an end of 8 becomes 6.
void UiSystem::TakeOverPlanned(int oldNode, int parentNode) {
    const LayoutNode& first = oldNodes_[static_cast<size_t>(oldNode)];
    const LayoutNode& last = oldNodes_[static_cast<size_t>(first.end - 1)];
    const int nodeShift = static_cast<int>(layoutNodes_.size()) - oldNode;
    const int selectableShift = static_cast<int>(layoutSelectables_.size()) - first.firstSelectable;
    const int groupShift = static_cast<int>(layoutGroups_.size()) - first.firstGroup;
    // Selectables were appended in node order, so the subtree's slice runs from its first node's
    // start to its last node's end, even if either node has none. The groups below work the same
    // way.
    layoutSelectables_.insert(layoutSelectables_.end(), oldSelectables_.begin() + first.firstSelectable,
                              oldSelectables_.begin() + last.firstSelectable + last.selectableCount);
    layoutGroups_.insert(layoutGroups_.end(), oldGroups_.begin() + first.firstGroup,
                         oldGroups_.begin() + last.firstGroup + last.groupCount);
    for (int i = oldNode; i < first.end; ++i) {
        LayoutNode n = oldNodes_[static_cast<size_t>(i)];
        // The subtree's top hangs under a node of the new plan, so its parent is given by the
        // caller; the others have parents inside the copied run and just shift.
        n.parent = i == oldNode ? parentNode : n.parent + nodeShift;
        n.end += nodeShift;
        n.firstSelectable += selectableShift;
        n.firstGroup += groupShift;
        layoutNodes_.push_back(n);
    }
}

// --- ray-casts ---

std::vector<UiRaycastResult> UiSystem::RaycastAll(glm::vec2 point) {
    // Hits are tested against current rectangles, so changes made since the last layout count.
    // This also marks the draw list stale.
    Layout();
    std::vector<UiRaycastResult> hits;
    int depth = 0;
    for (Canvas* canvas : RootCanvases())
        CollectHits(canvas->transform(), *canvas, point, hits, depth);
    // Collected in draw order: the topmost is the last drawn.
    std::reverse(hits.begin(), hits.end());
    return hits;
}

// Visits objects in the order DrawTree does. The depth is shared across canvases and counts
// disabled and non-target graphics too, so it gives a place in the hierarchy order rather than a
// count of hits.
void UiSystem::CollectHits(Transform& t, Canvas& canvas, glm::vec2 point, std::vector<UiRaycastResult>& hits,
                           int& depth) {
    GameObject& go = t.gameObject();
    if (!go.activeInHierarchy()) return;
    if (auto* rt = go.GetComponent<RectTransform>()) {
        bool checked = false, allowed = true;
        glm::vec2 local{0, 0};
        for (Graphic* g : go.GetComponents<Graphic>()) {
            ++depth;
            if (!g->isActiveAndEnabled() || !g->raycastTarget) continue;
            // The group check and the conversion to local space are done once per object, and only
            // if it has a graphic that can be hit.
            if (!checked) {
                checked = true;
                allowed = CanvasGroup::AllowsRaycasts(go);
                local = rt->ScreenToLocal(point);
            }
            if (allowed && g->HitTest(local, rt->rect())) hits.push_back({g, &go, &canvas, depth});
        }
    }
    for (Transform* child : t.children())
        CollectHits(*child, canvas, point, hits, depth);
}

bool UiSystem::IsPointerOverUI(glm::vec2 point) {
    return !RaycastAll(point).empty();
}

bool UiSystem::IsPointerOverUI() {
    const Input* in = input();
    if (!in) return false;
    // While a finger is down the mouse is not consulted.
    if (in->touchCount() > 0) return IsPointerOverUI(in->GetTouch(0).position);
    if (!in->mousePresent()) return false;
    return IsPointerOverUI(in->mousePosition());
}

// Looks no further than the topmost hit and its ancestors: a plain graphic over a button, with no
// selectable above it in the tree, yields null and so blocks the button.
Selectable* UiSystem::PressTargetAt(glm::vec2 point) {
    const auto hits = RaycastAll(point);
    if (hits.empty()) return nullptr;
    // The first enabled selectable from the topmost hit up through its parents takes the press,
    // interactable or not: a greyed-out button still shields what is behind it.
    for (Transform* t = &hits.front().gameObject->transform(); t; t = t->parent()) {
        for (Selectable* s : t->gameObject().GetComponents<Selectable>())
            if (s->isActiveAndEnabled()) return s;
    }
    return nullptr;
}

// --- pointers ---

std::vector<UiSystem::Pointer> UiSystem::CurrentPointers() const {
    std::vector<Pointer> out;
    const Input* in = input();
    if (!in) return out;
    if (in->touchCount() > 0) {
        for (const Touch& t : in->touches()) {
            // An ending touch is still listed in its last frame, with up set and held clear, so
            // that its release is dispatched.
            const bool ended = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
            out.push_back({t.fingerId, t.position, t.phase == TouchPhase::Began, !ended, ended});
        }
        return out;
    }
    // Testing the down and up flags as well keeps a press or release that shows in just one of the
    // three. The mouse has the id -1.
    if (in->GetMouseButton(0) || in->GetMouseButtonDown(0) || in->GetMouseButtonUp(0))
        out.push_back({-1, in->mousePosition(), in->GetMouseButtonDown(0), in->GetMouseButton(0),
                       in->GetMouseButtonUp(0)});
    return out;
}

// For one pointer the handlers run in the order down, drag, up, click. A press and release within
// the same frame goes through both branches in a single pass.
void UiSystem::DispatchPointers() {
    const std::vector<Pointer> current = CurrentPointers();
    for (const Pointer& p : current) {
        PointerEventData e;
        e.pointerId = p.id;
        e.position = p.position;
        if (p.down) {
            PointerState state;
            state.pressPosition = state.lastPosition = p.position;
            Selectable* target = PressTargetAt(p.position);
            state.target = target;
            // Stored even when nothing was hit: the target is chosen at the press, so sliding onto
            // a button later does not press it. The entry is in place before the handler runs.
            pointers_[p.id] = state;
            if (target) {
                e.pressPosition = p.position;
                target->pressed_ = true;
                target->OnPointerDown(e);
            }
        }
        auto it = pointers_.find(p.id);
        if (it == pointers_.end()) continue;  // held since before the UI saw it
        PointerState& state = it->second;
        e.pressPosition = state.pressPosition;
        // Movement since the last dispatch: from (100, 200) to (110, 195) gives (10, -5).
        e.delta = p.position - state.lastPosition;
        state.lastPosition = p.position;
        // Read again from the stored reference, as the down handler above has run since the press
        // target was found.
        Selectable* target = state.target.get();
        // Drags go to the element that was pressed even after the pointer has left it. The frame
        // of the press sends none, nor does a pointer that has not moved.
        if (target && !p.down && e.delta != glm::vec2(0, 0) && (p.held || p.up)) target->OnDrag(e);
        if (p.up) {
            // Copied out first, because state lives in the map entry that the next line erases.
            const Ref<Selectable> pressed = state.target;
            pointers_.erase(it);
            if (Selectable* s = pressed.get()) {
                // Cleared before the handler, as it was set before OnPointerDown. The reference is
                // checked again afterwards, and the click's hit test lays the UI out anew, so
                // whatever OnPointerUp moved is tested where it now stands.
                s->pressed_ = false;
                s->OnPointerUp(e);
                // A click is a release over the element that was pressed.
                if (pressed.get() && PressTargetAt(p.position) == pressed.get()) pressed->OnPointerClick(e);
            }
        }
    }
    // Pointers that vanished without a release (input reset): let go without a click.
    for (auto it = pointers_.begin(); it != pointers_.end();) {
        // This also catches a held mouse button when a touch begins: CurrentPointers then lists
        // touches alone, so pointer -1 is let go here.
        const bool present =
            std::any_of(current.begin(), current.end(), [&](const Pointer& p) { return p.id == it->first; });
        if (present) {
            ++it;
            continue;
        }
        const Ref<Selectable> pressed = it->second.target;
        PointerEventData e;
        e.pointerId = it->first;
        e.position = it->second.lastPosition;
        e.pressPosition = it->second.pressPosition;
        // The target and positions are copied before this, since erasing destroys the entry; the
        // returned iterator carries the loop on.
        it = pointers_.erase(it);
        if (Selectable* s = pressed.get()) {
            s->pressed_ = false;
            s->OnPointerUp(e);
        }
    }
}

// --- drawing ---

const DrawList& UiSystem::drawList() {
    // A picture taken before the first frame (or right after the screen changed) still shows the UI
    // in place, not where its elements were created.
    if (!PlanHolds(RootCanvases()) || glm::vec2(screenSize()) != laidOutScreen_) Layout();
    // Repeated calls without a layout in between return the same list. It is a member that the
    // next build refills, so the reference does not keep an old picture.
    if (drawListStale_) BuildDrawList();
    return drawList_;
}

void UiSystem::BuildDrawList() {
    drawListStale_ = false;
    const std::vector<Canvas*> roots = RootCanvases();
    drawList_.Clear();
    for (Canvas* canvas : roots)
        DrawTree(canvas->transform(), 1.0f);
    // The atlas filled up with textures that are gone, or a font outgrew its place: lay it out
    // anew with what this frame draws, and draw again.
    if (atlas_.TakeRepackRequest()) {
        // The first pass's triangles point at places in the old pages, so both are emptied
        // together. This is a single retry, not a loop, so a UI too big for a fresh atlas still
        // finishes.
        atlas_.Clear();
        drawList_.Clear();
        for (Canvas* canvas : roots)
            DrawTree(canvas->transform(), 1.0f);
    }
}

// Draws an object's graphics before its children, which puts children on top. The alpha is passed
// by value, so a group affects its own subtree and not its siblings.
void UiSystem::DrawTree(Transform& t, float alpha) {
    GameObject& go = t.gameObject();
    if (!go.activeInHierarchy()) return;
    for (CanvasGroup* g : go.GetComponents<CanvasGroup>()) {
        if (!g->enabled()) continue;
        // Alphas multiply on the way down: 0.5 above and 0.4 here give 0.2, while a group reached
        // here that ignores its parents starts over at 0.4.
        alpha = g->ignoreParentGroups ? g->alpha : alpha * g->alpha;
    }
    if (alpha <= 0.0f) return;  // nothing below can show
    if (auto* rt = go.GetComponent<RectTransform>()) {
        const auto graphics = go.GetComponents<Graphic>();
        if (!graphics.empty()) {
            const UiRect rect = rt->rect();
            UiDrawContext context{drawList_, t.localToWorldMatrix(), alpha, 1.0f, &Font::Default(), &atlas_};
            // The length of the matrix's first column is the horizontal scale whatever the
            // rotation: (0.3, 0.4, 0) gives 0.5.
            context.canvasScale = glm::length(glm::vec3(context.matrix[0]));
            for (Graphic* g : graphics)
                if (g->isActiveAndEnabled()) g->Populate(context, rect);
        }
    }
    for (Transform* child : t.children())
        DrawTree(*child, alpha);
}

void UiSystem::FrameEnd(Scene&) {
    UpdateFrame();
}

void UiSystem::UpdateFrame() {
    const int frame = scene_.time().frameCount;
    if (frame == updatedFrame_) return;
    // Recorded before the handlers run, so a handler that calls UpdateFrame returns at once
    // instead of dispatching the same pointers again. If another module already updated this
    // frame, FrameEnd does nothing more.
    updatedFrame_ = frame;
    // Hit tests lay the UI out for themselves; handlers may then move, show or hide elements.
    DispatchPointers();
    Layout();
}

// Held pointers are dropped without OnPointerUp, and the plan's raw pointers to objects and
// components are cleared with it.
void UiSystem::Shutdown(Scene&) {
    pointers_.clear();
    canvases_.clear();
    drawList_.Clear();
    atlas_.Clear();
    drawListStale_ = false;
    layoutNodes_.clear();
    layoutSelectables_.clear();
    layoutGroups_.clear();
    plannedRoots_.clear();
    plannedTops_.clear();
    plannedTreeVersions_.clear();
    plannedRootIds_.clear();
    rootNodeEnds_.clear();
    rootGroups_.clear();
    rootGroupEnds_.clear();
    // With no valid plan, a later drawList() call lays out first instead of relying on the emptied
    // arrays.
    planValid_ = false;
}

}  // namespace platform
