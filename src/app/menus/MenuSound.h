#pragma once
// The menus' click: one clip played once through the menu's sound source at a volume.
#include <string>

namespace platform {
class Object;
}

namespace MenuSound {

void PlayOnce(platform::Object* source, const std::string& clip, float volume);

}  // namespace MenuSound
