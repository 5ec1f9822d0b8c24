/*
 * Takes a request to play a clip and returns at once.
 */
#include "app/menus/MenuSound.h"

namespace MenuSound {

void PlayOnce(platform::Object*, const std::string&, float) {}

}  // namespace MenuSound
