#pragma once
// What kind of device the comic runs on and which language it speaks.
#include <optional>
#include <string>
#include <string_view>

#include "platform/reflect/ValueTypes.h"

namespace platform {

enum class DeviceType { Unknown = 0, Handheld = 1, Console = 2, Desktop = 3 };
PLATFORM_ENUM(DeviceType, {"Unknown", DeviceType::Unknown}, {"Handheld", DeviceType::Handheld},
              {"Console", DeviceType::Console}, {"Desktop", DeviceType::Desktop})

class Device {
public:
    static DeviceType type();
    static void SetType(DeviceType type);  // --device
    // "desktop", "handheld", "console" or "unknown" (any case), as --device takes them; none otherwise.
    static std::optional<DeviceType> TypeFromName(std::string_view name);
    // The system language as an English name ("English", "French", ...), from SDL's preferred locales.
    static std::string systemLanguage();
    static void SetSystemLanguage(const std::string& name);  // tests
};

}  // namespace platform
