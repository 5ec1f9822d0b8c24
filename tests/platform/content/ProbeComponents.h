/*
 * Declares two components and a nested record that the loader tests fill from text and read back.
 * The tables that name their members are defined apart from them, so a new member stays unknown to
 * the loader until it is listed there too.
 */
#pragma once
// Small registered components for the loader tests, with a field of every content value type.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/reflect/Fields.h"
#include "platform/reflect/Registry.h"

namespace probe_test {

enum class Shade { Light, Dark, PercentParentWidth };
PLATFORM_ENUM(Shade, {"Light", Shade::Light}, {"Dark", Shade::Dark}, {"PercentParentWidth", Shade::PercentParentWidth})

struct State {
    std::string id;
    float widthVal = 0;
    std::vector<int> marks;
    static const platform::FieldTable& Fields();
};

class Target : public platform::Component {
    PLATFORM_COMPONENT(Target)
public:
    int value = 0;
};

class Probe : public platform::Component {
    PLATFORM_COMPONENT(Probe)
public:
    // The defaults matter: the loader tests compare a field that failed to load with that of a
    // freshly made Probe.
    bool b = false;
    int i = 0;
    long l = 0;
    float f = 0;
    double d = 0;
    std::string s;
    platform::Vector2 v2{0, 0};
    platform::Vector3 v3{0, 0, 0};
    platform::Vector4 v4{0, 0, 0, 0};
    platform::Color c{0, 0, 0, 0};
    platform::Rect r{};
    platform::Asset a;
    Shade e = Shade::Light;
    State rec;
    std::vector<State> states;
    std::vector<std::string> words;
    platform::Ref<platform::Object> obj;
    // Loading reports an error unless the named object carries a Target component, while obj needs
    // only the object to exist.
    platform::Ref<Target> target;
};

}  // namespace probe_test
