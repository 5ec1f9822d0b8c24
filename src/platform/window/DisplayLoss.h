#pragma once
// A window's display can go away under the reader (the X server ends or crashes). Xlib then ends the
// process from inside its next call, past every orderly quit; this makes it run the application's
// last-chance handlers first (the save game among them).
namespace platform {

// Call once the window is open; does nothing for drivers other than X11.
void WatchForDisplayLoss();

}  // namespace platform
