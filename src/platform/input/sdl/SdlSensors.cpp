/*
 * Opens the device's motion sensors once and turns their readings into Accel and Gyro events.
 * EnsureSdlSensors has to succeed before readings can arrive; each gyroscope reading then adds to
 * an attitude held in one shared state, which CloseSdlSensors resets.
 */
#include "platform/input/sdl/SdlSensors.h"

#include <SDL.h>

#include <cmath>

namespace platform {
namespace {

struct Sensors {
    bool tried = false;
    SDL_Sensor* accel = nullptr;
    SDL_Sensor* gyro = nullptr;
    SDL_SensorID gyroId = -1;
    Uint32 lastGyroTicks = 0;
    float attitude[3] = {0, 0, 0};
};
Sensors& S() {
    static Sensors s;
    return s;
}

constexpr float kRadToDeg = 57.29577951308232f;

}  // namespace

void EnsureSdlSensors() {
    Sensors& s = S();
    // Without video the attempt is not counted, so a later call can still open the sensors. Once
    // counted, a failure is not retried.
    if (s.tried || SDL_WasInit(SDL_INIT_VIDEO) == 0) return;
    s.tried = true;
    if (SDL_InitSubSystem(SDL_INIT_SENSOR) != 0) return;
    for (int i = 0; i < SDL_NumSensors(); ++i) {
        const SDL_SensorType type = SDL_SensorGetDeviceType(i);
        if (type == SDL_SENSOR_ACCEL && !s.accel) s.accel = SDL_SensorOpen(i);
        if (type == SDL_SENSOR_GYRO && !s.gyro) {
            s.gyro = SDL_SensorOpen(i);
            if (s.gyro) s.gyroId = SDL_SensorGetInstanceID(s.gyro);
        }
    }
}

bool TranslateSdlSensorEvent(const SDL_Event& e, std::vector<InputEvent>& out) {
    if (e.type != SDL_SENSORUPDATE) return false;
    Sensors& s = S();
    SDL_Sensor* sensor = SDL_SensorFromInstanceID(e.sensor.which);
    // A sensor that is not open gives no event, yet the result is true because the event was still
    // a sensor reading.
    if (!sensor) return true;
    InputEvent ev;
    if (SDL_SensorGetType(sensor) == SDL_SENSOR_ACCEL) {
        ev.kind = InputEvent::Kind::Accel;
        ev.x = e.sensor.data[0] / SDL_STANDARD_GRAVITY;
        ev.y = e.sensor.data[1] / SDL_STANDARD_GRAVITY;
        ev.z = e.sensor.data[2] / SDL_STANDARD_GRAVITY;
        out.push_back(ev);
    } else if (SDL_SensorGetType(sensor) == SDL_SENSOR_GYRO) {
        // The gyroscope reports turning speed; the reader wants the attitude, so it is summed up.
        const Uint32 now = e.sensor.timestamp;
        // The first reading only sets the time base. Unsigned subtraction keeps later steps right
        // even when the tick counter wraps.
        const float dt = s.lastGyroTicks == 0 ? 0.0f : static_cast<float>(now - s.lastGyroTicks) / 1000.0f;
        s.lastGyroTicks = now;
        for (int i = 0; i < 3; ++i) {
            // Speed in radians per second becomes degrees turned: 0.5 over 20 ms adds about 0.57.
            // fmod keeps the sign, so -0.57 is lifted to 359.43 below, keeping angles from 0 up to
            // 360.
            s.attitude[i] = std::fmod(s.attitude[i] + e.sensor.data[i] * kRadToDeg * dt, 360.0f);
            if (s.attitude[i] < 0) s.attitude[i] += 360.0f;
        }
        ev.kind = InputEvent::Kind::Gyro;
        ev.x = s.attitude[0];
        ev.y = s.attitude[1];
        ev.z = s.attitude[2];
        out.push_back(ev);
    }
    return true;
}

void CloseSdlSensors() {
    Sensors& s = S();
    if (s.accel) SDL_SensorClose(s.accel);
    if (s.gyro) SDL_SensorClose(s.gyro);
    // Sensors are closed before their subsystem quits, and the SDL_WasInit check skips the quit
    // when initialization had failed.
    if (s.tried && SDL_WasInit(SDL_INIT_SENSOR)) SDL_QuitSubSystem(SDL_INIT_SENSOR);
    s = Sensors{};
}

}  // namespace platform
