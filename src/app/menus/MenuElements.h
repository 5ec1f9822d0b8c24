#pragma once
// What the menus ask of the canvas elements they drive: where an element stands, showing and hiding, a
// button's click, a text and an icon. One file, so the menus stay free of the canvas layer's details.
#include <string>

#include "platform/core/Math.h"

namespace platform {
class Object;
}

namespace MenuElements {

// The element's position in canvas space (the space the selection image glides in).
platform::Vector3 Position(const platform::Object& element);
void MoveBy(platform::Object& element, platform::Vector3 offset);
// Puts `image` exactly on `target`.
void PlaceOn(platform::Object& image, const platform::Object& target);

// Shown means switched on itself; a missing element is never shown.
bool Shown(const platform::Object* element);
void SetShown(platform::Object* element, bool shown);

// Runs the button's click handlers, as a pointer click on it would.
void Click(platform::Object& button);
void SetInteractable(platform::Object& button, bool interactable);
void SetText(platform::Object* textElement, const std::string& text);
void SetSprite(platform::Object* image, const std::string& sprite);

}  // namespace MenuElements
