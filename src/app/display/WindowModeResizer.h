#pragma once
// Keeps a desktop window (on other devices it does nothing) at one aspect ratio and a minimum width: every frame while windowed, a window
// whose size does not match what was last set is given the width it has (at least minWidth) and the
// height of the aspect. Full screen is left alone.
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
    // State.
    int lastWidth = 0;
    int lastHeight = 0;

    // The size a window of windowWidth pixels is given, or none when (w, h) is the last size set.
    static std::optional<std::pair<int, int>> Fit(int windowWidth, int aspectWidth, int aspectHeight, int minWidth,
                                                  int lastWidth, int lastHeight);

    void Start() override;
    void Update() override;
};
