/*
 * Gives the probe types their field tables, pairing each name a content file uses with a member
 * pointer, and registers the two components during static initialisation. Each table is a
 * function-local static built on first use, so the registration can ask for it whatever order the
 * globals are initialised in.
 */
#include "ProbeComponents.h"

namespace probe_test {

const platform::FieldTable& State::Fields() {
    static const platform::FieldTable table("State", {
        {"id", &State::id},
        {"widthVal", &State::widthVal},
        {"marks", &State::marks},
    });
    return table;
}

const platform::ComponentType& Target::Type() {
    // Content files say ProbeTarget, not the class name Target.
    static const auto type = platform::ComponentType::Of<Target>("ProbeTarget", {{"value", &Target::value}});
    return type;
}
const bool targetRegistered = platform::ComponentRegistry::Add(Target::Type());

const platform::ComponentType& Probe::Type() {
    static const auto type = platform::ComponentType::Of<Probe>("Probe", {
        {"b", &Probe::b}, {"i", &Probe::i}, {"l", &Probe::l}, {"f", &Probe::f}, {"d", &Probe::d},
        {"s", &Probe::s}, {"v2", &Probe::v2}, {"v3", &Probe::v3}, {"v4", &Probe::v4}, {"c", &Probe::c},
        {"r", &Probe::r}, {"a", &Probe::a}, {"e", &Probe::e}, {"rec", &Probe::rec}, {"states", &Probe::states},
        {"words", &Probe::words}, {"obj", &Probe::obj}, {"target", &Probe::target},
    });
    return type;
}
const bool probeRegistered = platform::ComponentRegistry::Add(Probe::Type());

}  // namespace probe_test
