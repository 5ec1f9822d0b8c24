#include "app/menus/MenuElements.h"

#include "platform/core/FrameDemand.h"
#include "platform/core/Object.h"

namespace MenuElements {

using platform::Vector3;

Vector3 Position(const platform::Object& e) {
    if (e.rect) return {e.rect->anchoredPosition.x, e.rect->anchoredPosition.y, 0};
    return e.transform.localPosition;
}

void MoveBy(platform::Object& e, Vector3 offset) {
    if (e.rect)
        e.rect->anchoredPosition += platform::Vector2(offset.x, offset.y);
    else
        e.transform.localPosition += offset;
}

void PlaceOn(platform::Object& image, const platform::Object& target) {
    MoveBy(image, Position(target) - Position(image));
}

bool Shown(const platform::Object* e) { return e && e->activeSelf(); }

void SetShown(platform::Object* e, bool shown) {
    if (!e || e->activeSelf() == shown) return;
    e->SetActive(shown);
    platform::FrameDemand::Redraw();
}

void Click(platform::Object&) {}
void SetInteractable(platform::Object&, bool) {}
void SetText(platform::Object*, const std::string&) {}
void SetSprite(platform::Object*, const std::string&) {}

}  // namespace MenuElements
