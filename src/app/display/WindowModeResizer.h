#pragma once
// Keeps a desktop window (on other devices it does nothing) at one aspect ratio and a minimum width:
// every frame while windowed, a window whose real size is not what its width asks for (at least minWidth
// wide, the aspect's height, as large as the display has room for) is given that size. Full screen is
// left alone, and so is a window that the window system keeps other than asked.
#include <optional>
#include <utility>

#include "platform/core/Component.h"

class WindowModeResizer : public platform::Component {
    PLATFORM_COMPONENT(WindowModeResizer)
public:
    // Content.
    int width = 1920;
    int height = 1080;
    int minWidth = 1176;
    // State: the last size asked for, and the window's size right after asking.
    int lastWidth = 0;
    int lastHeight = 0;
    int answeredWidth = 0;
    int answeredHeight = 0;

    // The size to ask for a window of windowWidth x windowHeight, or none: when the window already has
    // the size asking would give it (Display::FitWindow), or when that size was asked last (last) and the
    // window is still as it was right after asking (answered).
    static std::optional<std::pair<int, int>> Fit(int windowWidth, int windowHeight, int aspectWidth, int aspectHeight,
                                                  int minWidth, std::pair<int, int> last, std::pair<int, int> answered);

    void Start() override;
    void Update() override;
};
