#include "app/menus/MenuMusic.h"

namespace MenuMusic {

void GameStarting() {}

}  // namespace MenuMusic
