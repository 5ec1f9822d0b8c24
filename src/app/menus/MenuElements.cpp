/*
 * Carries out what menus ask of canvas elements: measuring the way from one to another, moving,
 * showing, clicking, and setting a text or sprite. PlaceOn joins Offset and MoveBy, so the offset
 * must come in the units that the moved element uses. Moving and switching an element also ask for
 * a redraw. Where the wanted component is not found, the element is left as it is.
 */
#include "app/menus/MenuElements.h"

#include "platform/core/FrameDemand.h"
#include "platform/core/Object.h"
#include "platform/render/Texture.h"
#include "platform/ui/text/Text.h"
#include "platform/ui/widgets/Button.h"
#include "platform/ui/widgets/Image.h"

namespace MenuElements {

using platform::Vector2;
using platform::Vector3;

namespace {

// Elements under one parent with the same anchors and pivot compare by their anchored positions, whatever the
// canvas has laid out so far (a hidden element may never have been laid out).
bool SameFrame(const platform::Object& a, const platform::Object& b) {
    return a.rect && b.rect && a.parent() == b.parent() && a.rect->anchorMin == b.rect->anchorMin &&
           a.rect->anchorMax == b.rect->anchorMax && a.rect->pivot == b.rect->pivot;
}

Vector2 ScreenCentre(const platform::Object& e) { return e.rect->screenRect.center(); }

// Screen pixels per local pixel of the element's rectangle, as last laid out.
float ScreenScale(const platform::Object& e) {
    const platform::RectTransform& r = *e.rect;
    // A rectangle 200 wide that covers 300 screen pixels gives 1.5. Before layout a width can
    // still be 0; the scale of 1 then keeps Offset from dividing by zero.
    return r.rect.width > 0 && r.screenRect.width > 0 ? r.screenRect.width / r.rect.width : 1.0f;
}

}  // namespace

Vector3 Offset(const platform::Object& from, const platform::Object& to) {
    if (SameFrame(from, to)) {
        const Vector2 d = to.rect->anchoredPosition - from.rect->anchoredPosition;
        return {d.x, d.y, 0};
    }
    if (from.rect && to.rect) {
        // Dividing by the scale of `from` turns screen pixels into its local ones: 150 screen
        // pixels at scale 1.5 are 100 local pixels.
        const Vector2 d = (ScreenCentre(to) - ScreenCentre(from)) / ScreenScale(from);
        return {d.x, d.y, 0};
    }
    return to.transform.position() - from.transform.position();
}

void MoveBy(platform::Object& e, Vector3 offset) {
    if (e.rect)
        e.rect->anchoredPosition += Vector2(offset.x, offset.y);
    else
        e.transform.localPosition += offset;
    platform::FrameDemand::Redraw();
}

void PlaceOn(platform::Object& image, const platform::Object& target) { MoveBy(image, Offset(image, target)); }

bool Shown(const platform::Object* e) { return e && e->activeSelf(); }

void SetShown(platform::Object* e, bool shown) {
    // An element already in the wanted state is left alone, which saves a needless redraw.
    if (!e || e->activeSelf() == shown) return;
    e->SetActive(shown);
    platform::FrameDemand::Redraw();
}

void Click(platform::Object& button) {
    if (auto* b = button.GetComponent<platform::Button>()) b->Press();
}

void SetInteractable(platform::Object& button, bool interactable) {
    if (auto* b = button.GetComponent<platform::Selectable>()) b->SetInteractable(interactable);
}

void SetText(platform::Object* textElement, const std::string& text) {
    if (!textElement) return;
    platform::Text* t = textElement->GetComponent<platform::Text>();
    // The element's own text wins; otherwise the first direct child that has one is used. Deeper
    // descendants are not searched.
    if (!t)
        for (auto& child : textElement->children())
            if ((t = child->GetComponent<platform::Text>())) break;
    if (t) t->SetText(text);
}

void SetSprite(platform::Object* image, const platform::Asset& sprite) {
    // An empty asset keeps the current sprite instead of clearing it.
    if (!image || sprite.empty()) return;
    if (auto* i = image->GetComponent<platform::Image>()) i->SetSprite(platform::Texture::Load(sprite.resolved));
}

}  // namespace MenuElements
