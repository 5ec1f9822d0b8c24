/*
 * Holds the sizes, mode and orientation of the screen in one state shared by the whole process,
 * and shrinks requested sizes to what can be shown. SetResolution fits a request and passes it to
 * the handler, or stores it itself when there is none. The Report functions store what was really
 * obtained. ReportDisplay and ReportWindowRoom supply limits for later fits, so they must come
 * before the requests they are to limit.
 */
#include "platform/system/Display.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/FrameDemand.h"
#include "platform/system/Device.h"
#include "platform/base/Log.h"

namespace platform {
namespace {

struct DisplayState {
    int screenWidth = 1280, screenHeight = 720;
    int windowWidth = 1280, windowHeight = 720;
    bool fullScreen = false;
    int refreshRate = 60;
    int displayWidth = 1280, displayHeight = 720;
    ScreenOrientation orientation = ScreenOrientation::LandscapeLeft;
    // Zero means that the room is not known, and FitWindow then leaves that limit out.
    int roomWidth = 0, roomHeight = 0;
    bool toldTooSmall = false;
    std::function<void(int, int, bool)> handler;
};
DisplayState& State() {
    static DisplayState state;
    return state;
}

// A square counts as landscape. A size cannot tell which way a screen was turned, so the other
// landscape is not considered.
ScreenOrientation FromSize(int width, int height) {
    return width >= height ? ScreenOrientation::LandscapeLeft : ScreenOrientation::Portrait;
}

}  // namespace

// Shrinks but never enlarges, and keeps the aspect by using the smaller ratio: 1920 x 1080 within
// 1280 x 800 has ratios 0.667 and 0.75 or less, so it becomes 1280 x 720. The clamp keeps a very
// thin side at 1 or more; both limits must be at least 1, as std::clamp needs its bounds in order.
void FitWithin(int& width, int& height, int maxW, int maxH) {
    if (width <= maxW && height <= maxH) return;
    const double scale = std::min(static_cast<double>(maxW) / width, static_cast<double>(maxH) / height);
    width = std::clamp(static_cast<int>(std::nearbyint(width * scale)), 1, maxW);
    height = std::clamp(static_cast<int>(std::nearbyint(height * scale)), 1, maxH);
}

int Display::screenWidth() { return State().screenWidth; }
int Display::screenHeight() { return State().screenHeight; }
int Display::windowWidth() { return State().windowWidth; }
int Display::windowHeight() { return State().windowHeight; }
bool Display::fullScreen() { return State().fullScreen; }
int Display::refreshRate() { return State().refreshRate; }
int Display::displayWidth() { return State().displayWidth; }
int Display::displayHeight() { return State().displayHeight; }
ScreenOrientation Display::orientation() { return State().orientation; }
bool Display::landscape() {
    const ScreenOrientation o = orientation();
    return o == ScreenOrientation::LandscapeLeft || o == ScreenOrientation::LandscapeRight;
}

void Display::FitRequest(int& width, int& height) {
    const DisplayState& s = State();
    FitWithin(width, height, kMaxSide, kMaxSide);
    // A desktop window cannot show more than its display; a larger render size would only cost time.
    if (Device::type() == DeviceType::Desktop && s.displayWidth > 0 && s.displayHeight > 0)
        FitWithin(width, height, s.displayWidth, s.displayHeight);
}

// The window may end up smaller than the picture drawn for it: 1280 x 720 in a room of 1280 x 680
// becomes 1209 x 680.
void Display::FitWindow(int& width, int& height) {
    FitRequest(width, height);
    const DisplayState& s = State();
    if (s.roomWidth > 0 && s.roomHeight > 0) FitWithin(width, height, s.roomWidth, s.roomHeight);
}

void Display::SetResolution(int width, int height, bool fullScreen) {
    if (width <= 0 || height <= 0) {
        Log::Warning("ignoring resolution " + std::to_string(width) + "x" + std::to_string(height));
        return;
    }
    // Held only to kMaxSide, so that the comparison below reports just what the display took away.
    int askedWidth = width, askedHeight = height;
    FitWithin(askedWidth, askedHeight, kMaxSide, kMaxSide);
    FitRequest(width, height);
    // A reader who set a size (or a display turned on its side) would otherwise see a smaller picture
    // without knowing why. Once is enough: a window kept at its aspect asks again on every change.
    if ((width != askedWidth || height != askedHeight) && !State().toldTooSmall) {
        State().toldTooSmall = true;
        Log::Info("the display is " + std::to_string(displayWidth()) + " x " + std::to_string(displayHeight()) +
                  ": the " + std::to_string(askedWidth) + " x " + std::to_string(askedHeight) +
                  " picture asked for is drawn at " + std::to_string(width) + " x " + std::to_string(height));
    }
    // A new size or mode is a new picture, even on a screen at rest.
    FrameDemand::Redraw();
    DisplayState& s = State();
    if (s.handler) {
        // The window backend applies it and reports back what it got.
        auto handler = s.handler;
        // Called through a copy, so a handler that replaces itself through SetResolutionHandler
        // does not destroy the function being run.
        handler(width, height, fullScreen);
        return;
    }
    s.screenWidth = width;
    s.screenHeight = height;
    s.fullScreen = fullScreen;
    // In full screen the window size keeps its last value.
    if (!fullScreen) {
        int w = width, h = height;
        FitWindow(w, h);
        s.windowWidth = w;
        s.windowHeight = h;
    }
}

// Goes through the fitting again from the current picture size, so a size once shrunk does not
// grow back here.
void Display::SetFullScreen(bool on) { SetResolution(screenWidth(), screenHeight(), on); }

void Display::ReportScreenSize(int width, int height) {
    if (width <= 0 || height <= 0) return;
    State().screenWidth = width;
    State().screenHeight = height;
}

void Display::ReportWindowSize(int width, int height) {
    if (width <= 0 || height <= 0) return;
    // Compared before the new size is stored; repeating the same size asks for no new picture.
    if (width != State().windowWidth || height != State().windowHeight) FrameDemand::Redraw();
    State().windowWidth = width;
    State().windowHeight = height;
}

void Display::ReportFullScreen(bool on) { State().fullScreen = on; }

// Records the mode as if a window had reported it. The picture size is left alone.
void Display::KeepModeWithoutWindow(bool fullScreen, int width, int height) {
    ReportFullScreen(fullScreen);
    if (fullScreen) {
        ReportWindowSize(displayWidth(), displayHeight());
    } else {
        FitWindow(width, height);
        ReportWindowSize(width, height);
    }
}

void Display::ReportWindowRoom(int width, int height) {
    // One unusable side discards both, so reporting 0 x 0 lifts the limit.
    const bool known = width > 0 && height > 0;
    State().roomWidth = known ? width : 0;
    State().roomHeight = known ? height : 0;
}

// Size and rate are judged separately, and an unusable one keeps its old value. The orientation is
// replaced each time; when Unknown it follows from the display size, which must therefore be
// stored first: 800 x 1280 gives Portrait.
void Display::ReportDisplay(int width, int height, int refreshRate, ScreenOrientation orientation) {
    DisplayState& s = State();
    if (width > 0 && height > 0) {
        s.displayWidth = width;
        s.displayHeight = height;
    }
    if (refreshRate > 0) s.refreshRate = refreshRate;
    s.orientation = orientation != ScreenOrientation::Unknown ? orientation : FromSize(s.displayWidth, s.displayHeight);
}

// An empty handler makes SetResolution store its values directly again.
void Display::SetResolutionHandler(std::function<void(int, int, bool)> handler) {
    State().handler = std::move(handler);
}

void Display::Reset(int width, int height) {
    // The window backend's handler stays: it belongs to the window, not to the values.
    auto handler = std::move(State().handler);
    // Also forgets the window room and toldTooSmall, so the message about a smaller picture can
    // appear once more.
    State() = DisplayState{};
    State().handler = std::move(handler);
    // Screen, window and display all start at the given size; without a usable one the defaults
    // stand.
    if (width > 0 && height > 0) {
        State().screenWidth = State().windowWidth = State().displayWidth = width;
        State().screenHeight = State().windowHeight = State().displayHeight = height;
        State().orientation = FromSize(width, height);
    }
}

}  // namespace platform
