#pragma once
// What the display the window is on tells Display: its resolution, refresh rate and orientation.
struct SDL_Window;

namespace platform {

// A display that cannot be read (unplugged) leaves the last values.
void ReportSdlDisplay(SDL_Window* window);

}  // namespace platform
