/*
 * Lists the shell's ways in one static array, so pointers to its entries stay valid.
 */
#include "app/scenes/ShellRoad.h"

namespace ShellRoad {

std::span<const Way> Ways() {
    static constexpr Way kAll[] = {kNewGame,  kContinue,   kMenuCredits, kStorePage,  kIntroEnd,
                                   kEndTitles, kBackToMenu, kPauseToMenu, kStudioPage};
    return kAll;
}

}  // namespace ShellRoad
