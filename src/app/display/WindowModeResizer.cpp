#include "app/display/WindowModeResizer.h"

#include <algorithm>
#include <cmath>

#include "platform/reflect/Registry.h"
#include "platform/system/Device.h"
#include "platform/system/Display.h"
#include "app/RegisterTypes.h"

const platform::ComponentType& WindowModeResizer::Type() {
    using platform::FieldRole;
    static const auto type = platform::ComponentType::Of<WindowModeResizer>("WindowModeResizer", {
        {"width", &WindowModeResizer::width},
        {"height", &WindowModeResizer::height},
        {"minWidth", &WindowModeResizer::minWidth},
        {"lastWidth", &WindowModeResizer::lastWidth, FieldRole::Output},
        {"lastHeight", &WindowModeResizer::lastHeight, FieldRole::Output},
    });
    return type;
}

std::optional<std::pair<int, int>> WindowModeResizer::Fit(int windowWidth, int windowHeight, int aspectWidth,
                                                          int aspectHeight, int minWidth, std::pair<int, int> last,
                                                          std::pair<int, int> answered) {
    // An aspect of nothing has no height to give.
    if (aspectWidth <= 0 || aspectHeight <= 0) return std::nullopt;
    const int w = std::min(std::max(windowWidth, minWidth), platform::Display::kMaxSide);
    const float aspect = static_cast<float>(aspectWidth) / static_cast<float>(aspectHeight);
    const int h = static_cast<int>(std::nearbyint(static_cast<float>(w) / aspect));
    if (w <= 0 || h <= 0) return std::nullopt;
    // The window as it is, not the size last set: a window dragged in height alone keeps its width.
    int fitW = w, fitH = h;
    platform::Display::FitWindow(fitW, fitH);
    if (fitW == windowWidth && fitH == windowHeight) return std::nullopt;
    const std::pair<int, int> window{windowWidth, windowHeight};
    if (std::pair{w, h} == last && window == answered) return std::nullopt;
    return std::pair{w, h};
}

void WindowModeResizer::Start() {
    // The window as it is: an unchanged window is not resized.
    lastWidth = answeredWidth = platform::Display::windowWidth();
    lastHeight = answeredHeight = platform::Display::windowHeight();
}

void WindowModeResizer::Update() {
    // Only a desktop has a window to shape; elsewhere the picture fills the device.
    if (platform::Display::fullScreen() || platform::Device::type() != platform::DeviceType::Desktop) return;
    const auto size = Fit(platform::Display::windowWidth(), platform::Display::windowHeight(), width, height, minWidth,
                          {lastWidth, lastHeight}, {answeredWidth, answeredHeight});
    if (!size) return;
    platform::Display::SetResolution(size->first, size->second, false);
    lastWidth = size->first;
    lastHeight = size->second;
    answeredWidth = platform::Display::windowWidth();
    answeredHeight = platform::Display::windowHeight();
}

void RegisterWindowModeResizer() {
    ::platform::ComponentRegistry::Add(WindowModeResizer::Type());
}
