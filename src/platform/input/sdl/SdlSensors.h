#pragma once
// The device's own accelerometer and gyroscope through SDL's sensor API, where the device has them.
#include <vector>

#include "platform/input/InputEvent.h"

union SDL_Event;

namespace platform {

// Opens the first accelerometer and gyroscope once a window's event loop runs; harmless without them.
void EnsureSdlSensors();
// A sensor reading as an Accel event (in units of standard gravity) or a Gyro event (the attitude
// integrated from the angular rate, degrees). False when the event is no sensor reading.
bool TranslateSdlSensorEvent(const SDL_Event& event, std::vector<InputEvent>& out);
void CloseSdlSensors();

}  // namespace platform
