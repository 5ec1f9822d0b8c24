/*
 * Turns the state of the mouse and the touches into pointer events on each Update, and holds the
 * selection. Every pointer keeps a record between frames; Process moves it, raycasts, lets Enter
 * compare the new hit with the old one, and then handles press, drag, release and scroll in that
 * order. Presses, drags and scrolls go to the nearest object upwards that takes them, while enter
 * and exit go to each object of the parent chain that was entered or left. Enabled systems share
 * one list, whose last entry is the current one.
 */
#include "platform/ui/events/EventSystem.h"

#include <algorithm>

#include "platform/core/FrameDemand.h"
#include "platform/core/Object.h"
#include "platform/input/Input.h"
#include "platform/reflect/Registry.h"
#include "platform/ui/widgets/Canvas.h"
#include "platform/ui/widgets/Graphic.h"
#include "platform/ui/widgets/Selectable.h"
#include "platform/RegisterTypes.h"

namespace platform {

const ComponentType& EventSystem::Type() {
    static const auto type = ComponentType::Of<EventSystem>("EventSystem", {
        {"firstSelected", &EventSystem::firstSelected},
        {"pixelDragThreshold", &EventSystem::pixelDragThreshold},
    });
    return type;
}

namespace {
std::vector<EventSystem*>& Live() {
    static std::vector<EventSystem*> live;
    return live;
}

// Calls `fn` on every live handler of `kind` on the object. The object may be destroyed by a handler.
template <class Fn>
void Send(Object* object, unsigned kind, Fn fn) {
    if (!object) return;
    // The takers are gathered as references before the first call, since a handler may change the
    // component list. Each is checked again just before its turn, so one that was destroyed or
    // switched off meanwhile is skipped.
    std::vector<Ref<Component>> takers;
    for (auto& c : object->components())
        if (auto* h = dynamic_cast<PointerHandler*>(c.get()); h && (h->pointerEvents() & kind) && c->isActiveAndEnabled())
            takers.emplace_back(c.get());
    for (auto& ref : takers)
        if (Component* c = ref.get(); c && c->isActiveAndEnabled()) fn(*dynamic_cast<PointerHandler*>(c));
}

// The object itself comes first and its root last; null gives an empty chain.
std::vector<Object*> Chain(Object* o) {
    std::vector<Object*> out;
    for (; o; o = o->parent()) out.push_back(o);
    return out;
}
}  // namespace

EventSystem* EventSystem::current() { return Live().empty() ? nullptr : Live().back(); }

EventSystem::~EventSystem() { std::erase(Live(), this); }

void EventSystem::OnEnable() {
    // Erasing first means a system that is enabled again moves to the end and is never listed
    // twice.
    std::erase(Live(), this);
    Live().push_back(this);
}

void EventSystem::OnDisable() {
    std::erase(Live(), this);
    // Held presses are ended and hovered objects are left before the records go, so handlers are
    // not kept in a pressed or hovered state.
    for (Pointer& p : pointers_) {
        Release(p);
        Enter(p, nullptr);
    }
    pointers_.clear();
}

void EventSystem::Start() {
    if (Object* first = firstSelected.get()) SetSelectedGameObject(first);
}

void EventSystem::SetSelectedGameObject(Object* object) {
    // A handler that selects something else from inside OnSelect or OnDeselect is ignored, which
    // keeps the two calls from nesting.
    if (selecting_ || selected_.get() == object) return;
    selecting_ = true;
    Object* old = selected_.get();
    // The new selection is stored before anyone is told, so OnDeselect already sees the new object
    // as selected.
    selected_.reset(object);
    Send(old, PointerHandler::kSelect, [](PointerHandler& h) { h.OnDeselect(); });
    Send(object, PointerHandler::kSelect, [](PointerHandler& h) { h.OnSelect(); });
    selecting_ = false;
    FrameDemand::Redraw();
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    for (const Pointer& p : pointers_)
        if (p.id == pointerId) return p.data.pointerEnter.get() != nullptr;
    return false;
}

void EventSystem::RaycastAll(Vector2 point, std::vector<RaycastResult>& out) {
    out.clear();
    auto canvases = Canvas::AllInDrawOrder();
    // Canvases and their graphics come in draw order, so both are walked backwards to put the
    // topmost hit first.
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        Canvas* canvas = *it;
        const auto& graphics = canvas->graphicsInOrder();
        // The test comes before the decrement, so the unsigned index runs from size-1 down to 0
        // and an empty list is passed over without wrapping.
        for (size_t i = graphics.size(); i-- > 0;) {
            if (!canvas->graphicAlive(i)) continue;  // destroyed since the canvas last looked
            Graphic* g = graphics[i];
            if (!g->raycastTarget || !g->isActiveAndEnabled()) continue;
            Rect clip;
            // A point on the edge of the clip rectangle still counts as inside; without a clip the
            // test is skipped.
            if (canvas->ClipAt(i, clip) && !(point.x >= clip.x && point.x <= clip.xMax() && point.y >= clip.y &&
                                               point.y <= clip.yMax()))
                continue;
            if (!g->Raycast(point, canvas->eventCamera())) continue;
            out.push_back({g, &g->object(), canvas->eventCamera(), canvas->sortingOrder, static_cast<int>(i)});
        }
    }
}

// `kind` is a bit mask, and the search begins with the object itself.
Object* EventSystem::HandlerObject(Object* o, unsigned kind) {
    for (; o; o = o->parent())
        for (auto& c : o->components())
            if (auto* h = dynamic_cast<PointerHandler*>(c.get()); h && (h->pointerEvents() & kind) && c->isActiveAndEnabled())
                return o;
    return nullptr;
}

// The result points into pointers_, so it holds only until another pointer is added or removed.
EventSystem::Pointer* EventSystem::PointerFor(int id) {
    for (Pointer& p : pointers_)
        if (p.id == id) return &p;
    Pointer p;
    p.id = id;
    p.data.pointerId = id;
    // Starting the mouse at its present position keeps the first delta at zero; Update does the
    // same for a touch when it begins.
    p.data.position = id == Input::kMouseFingerId ? Input::mousePosition() : Vector2(0, 0);
    pointers_.push_back(p);
    return &pointers_.back();
}

void EventSystem::Enter(Pointer& p, Object* hit) {
    Object* old = p.data.pointerEnter.get();
    if (old == hit) return;
    // Only the difference between the two chains is told. Moving from child A to child B of one
    // panel sends exit to A and enter to B, and the panel hears nothing. Exits run from the child
    // upwards, enters from the root downwards.
    const std::vector<Object*> oldChain = Chain(old), newChain = Chain(hit);
    // Set before the events go out, so OnPointerExit already finds the new object in the data.
    p.data.pointerEnter.reset(hit);
    for (Object* o : oldChain)
        if (std::find(newChain.begin(), newChain.end(), o) == newChain.end())
            Send(o, PointerHandler::kExit, [&](PointerHandler& h) { h.OnPointerExit(p.data); });
    for (auto it = newChain.rbegin(); it != newChain.rend(); ++it)
        if (std::find(oldChain.begin(), oldChain.end(), *it) == oldChain.end())
            Send(*it, PointerHandler::kEnter, [&](PointerHandler& h) { h.OnPointerEnter(p.data); });
}

void EventSystem::Release(Pointer& p) {
    if (!p.down) return;
    // Cleared before any handler runs, so a second Release of the same press does nothing.
    p.down = false;
    Object* hit = p.data.pointerEnter.get();
    Object* press = p.data.pointerPress.get();
    Send(press, PointerHandler::kUp, [&](PointerHandler& h) { h.OnPointerUp(p.data); });
    // A click needs the pressed object to be the nearest click taker under the pointer now.
    // Releasing on a child without a click handler still clicks its parent; releasing elsewhere
    // does not.
    Object* clickHandler = HandlerObject(hit, PointerHandler::kClick);
    if (press && press == clickHandler && p.data.eligibleForClick)
        Send(press, PointerHandler::kClick, [&](PointerHandler& h) { h.OnPointerClick(p.data); });
    if (Object* drag = p.data.pointerDrag.get(); drag && p.data.dragging)
        Send(drag, PointerHandler::kDrag, [&](PointerHandler& h) { h.OnEndDrag(p.data); });
    // Reset last, because the handlers above receive this data and may read who was pressed or
    // dragged.
    p.data.pointerPress.reset();
    p.data.pointerDrag.reset();
    p.data.dragging = false;
    p.data.eligibleForClick = false;
}

void EventSystem::Process(Pointer& p, Vector2 position, bool pressed, bool released, Vector2 scroll) {
    // Taken before the stored position is overwritten; the other order would make it zero every
    // time.
    p.data.delta = position - p.data.position;
    p.data.position = position;
    p.data.scrollDelta = scroll;
    RaycastAll(position, hits_);
    Object* hit = hits_.empty() ? nullptr : hits_.front().object;
    p.data.camera = hits_.empty() ? nullptr : hits_.front().camera;
    Enter(p, hit);

    if (pressed && !p.down) {
        p.down = true;
        p.data.pressPosition = position;
        p.data.eligibleForClick = true;
        p.data.dragging = false;
        Object* down = HandlerObject(hit, PointerHandler::kDown);
        // Pressing elsewhere than on the selection clears it.
        Object* selectable = down;
        // Done before OnPointerDown is sent, so a selection made by that handler stands.
        if (selected_.get() && selectable != selected_.get()) SetSelectedGameObject(nullptr);
        Send(down, PointerHandler::kDown, [&](PointerHandler& h) { h.OnPointerDown(p.data); });
        // When nothing takes the press, the nearest click taker is stored instead; without that, a
        // component that takes only clicks would never match in Release.
        p.data.pointerPress.reset(down ? down : HandlerObject(hit, PointerHandler::kClick));
        p.data.pointerDrag.reset(HandlerObject(hit, PointerHandler::kDrag));
    }

    if (p.down) {
        Object* drag = p.data.pointerDrag.get();
        if (drag && !p.data.dragging) {
            const Vector2 d = position - p.data.pressPosition;
            const float threshold = static_cast<float>(std::max(pixelDragThreshold, 0));
            // Squares are compared to avoid a root: with a threshold of 10, a move of (6, 8) gives
            // 36 + 64 = 100 and starts the drag. A threshold of zero or less starts it on any
            // movement.
            if (d.x * d.x + d.y * d.y >= threshold * threshold && (threshold > 0 || d != Vector2(0, 0))) {
                p.data.dragging = true;
                Send(drag, PointerHandler::kDrag, [&](PointerHandler& h) { h.OnBeginDrag(p.data); });
                // A drag that another object takes is no click.
                if (Object* press = p.data.pointerPress.get(); press && press != drag) {
                    Send(press, PointerHandler::kUp, [&](PointerHandler& h) { h.OnPointerUp(p.data); });
                    p.data.pointerPress.reset();
                    p.data.eligibleForClick = false;
                }
            }
        }
        // The frame that begins a drag also sends OnDrag if the pointer moved in it; a resting
        // pointer sends none.
        if (p.data.dragging && p.data.delta != Vector2(0, 0))
            if (Object* d = p.data.pointerDrag.get())
                Send(d, PointerHandler::kDrag, [&](PointerHandler& h) { h.OnDrag(p.data); });
    }

    // Comes after the drag step, so the last movement reaches OnDrag before OnEndDrag, and a press
    // and release within one frame both get through.
    if (released) Release(p);

    if (scroll != Vector2(0, 0))
        if (Object* s = HandlerObject(hit, PointerHandler::kScroll))
            Send(s, PointerHandler::kScroll, [&](PointerHandler& h) { h.OnScroll(p.data); });
}

void EventSystem::Update() {
    for (Pointer& p : pointers_) p.seen = false;
    // The mouse.
    {
        Pointer* p = PointerFor(Input::kMouseFingerId);
        p->seen = true;
        p->data.button = 0;
        const bool down = Input::GetMouseButtonDown(0), up = Input::GetMouseButtonUp(0);
        // A press also ends when the record says down but the button is no longer held, which
        // covers a release that was never reported. The last term leaves out the frame of a new
        // press.
        Process(*p, Input::mousePosition(), down, up || (p->down && !Input::GetMouseButton(0) && !down), Input::mouseScrollDelta());
    }
    // Touches (the mouse already counts as itself).
    for (const Touch& t : Input::touches()) {
        if (t.fingerId == Input::kMouseFingerId) continue;
        Pointer* p = PointerFor(t.fingerId);
        p->seen = true;
        const bool began = t.phase == TouchPhase::Began;
        const bool ended = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
        if (began) p->data.position = t.position;
        Process(*p, t.position, began, ended, {0, 0});
        if (ended) Enter(*p, nullptr);  // a lifted finger is over nothing
    }
    // Fingers that went away without an end.
    for (Pointer& p : pointers_)
        if (!p.seen) {
            // Release looks for the click under pointerEnter, so it has to run before Enter clears
            // that.
            Release(p);
            Enter(p, nullptr);
        }
    std::erase_if(pointers_, [](const Pointer& p) { return !p.seen; });
}

}  // namespace platform

void platform::RegisterEventSystem() {
    ::platform::ComponentRegistry::Add(EventSystem::Type());
}
