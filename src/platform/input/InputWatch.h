#pragma once
// The device state as a process-wide record "Input" that a trace can watch (`Input.mousePosition`).

namespace platform {

// Copies the device state into the watched record; the device layer calls it after every frame's events.
void RefreshInputWatch();

}  // namespace platform
