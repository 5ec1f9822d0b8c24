// Delivering a frame of 1,000 device events through the action system: every event changes device
// state and is routed to the enabled actions, most of which then call a handler.
#include <benchmark/benchmark.h>

#include <vector>

#include "app/input/Gravemoor.h"
#include "platform/input/Input.h"

namespace {

std::vector<platform::InputEvent> ThousandEvents() {
    using K = platform::InputEvent::Kind;
    std::vector<platform::InputEvent> events;
    for (int i = 0; i < 250; ++i) {
        platform::InputEvent e;
        e.kind = K::KeyDown;
        e.name = i % 2 ? "space" : "left";
        events.push_back(e);
        e.kind = K::KeyUp;
        events.push_back(e);
        e = {};
        e.kind = K::MouseMove;
        e.x = static_cast<float>(i);
        e.y = static_cast<float>(500 - i);
        events.push_back(e);
        e = {};
        e.kind = i % 2 ? K::MouseUp : K::MouseDown;  // a click spans two rounds
        e.name = "left";
        events.push_back(e);
    }
    return events;
}

void BM_DeliverThousandEvents(benchmark::State& state) {
    platform::Input::Reset();
    Gravemoor actions;
    actions.SetBindingMask(platform::InputBindingMask{"Keyboard&Mouse"});
    actions.Player().Enable();
    long delivered = 0;
    for (platform::InputAction* a : actions.allActions()) {
        auto count = [&delivered](const platform::CallbackContext&) { ++delivered; };
        a->started.Add(count);
        a->performed.Add(count);
        a->canceled.Add(count);
    }
    const auto events = ThousandEvents();
    for (auto _ : state) {
        platform::Input::BeginFrame(events);
        benchmark::DoNotOptimize(delivered);
    }
    state.counters["callbacks/frame"] =
        benchmark::Counter(static_cast<double>(delivered) / static_cast<double>(state.iterations()));
    state.SetItemsProcessed(state.iterations() * static_cast<long>(events.size()));
}
BENCHMARK(BM_DeliverThousandEvents)->Unit(benchmark::kMicrosecond);

}  // namespace
