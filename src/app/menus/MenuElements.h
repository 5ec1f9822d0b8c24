#pragma once
// What the menus ask of the canvas elements they drive: where an element stands, showing and hiding, a
// button's click, a text and an icon. One file, so the menus stay free of the canvas layer's details.
#include <string>

#include "platform/core/Math.h"

#include "platform/reflect/ValueTypes.h"

namespace platform {
class Object;
}

namespace MenuElements {

// How far `to` stands from `from`, in the local pixels of `from` (what moving `from` by it covers).
platform::Vector3 Offset(const platform::Object& from, const platform::Object& to);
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
void SetSprite(platform::Object* image, const platform::Asset& sprite);

}  // namespace MenuElements
