// One step announcement to 100 subscribers (target: under 5 microseconds), alone and through
// IncrementStep with its page handler.
#include <benchmark/benchmark.h>

#include "folio/core/FolioCore.h"
#include "folio/core/FolioEventManager.h"
#include "folio/core/FolioScene.h"
#include "folio/core/PageHandler.h"
#include "platform/core/Scene.h"

using namespace Inkwell::Folio;

namespace {

// Subscribers like the animation sequencer: a capture and a little work each.
struct Sink {
    // The running total gives the handlers a visible result, which DoNotOptimize reads after the
    // loop so their work is not discarded.
    long sum = 0;
};

// Starts from an empty list because the subscribers are shared by the whole process. The handlers
// hold sink by reference, so the list has to be cleared again before sink goes out of scope.
void Subscribe100(Sink& sink) {
    FolioEventManager::ClearSubscribers();
    for (int i = 0; i < 100; ++i)
        FolioEventManager::Subscribe([&sink, i](int oldStep, int newStep) {
            // A forward step makes all 100 handlers add, so 0 to 1 adds 100 + 4950 = 5050. A
            // backward step would reach only the 34 whose index divides by 3.
            if (newStep > oldStep || i % 3 == 0) sink.sum += newStep + i;
        });
}

void BM_AnnounceTo100Subscribers(benchmark::State& state) {
    Sink sink;
    Subscribe100(sink);
    platform::Object folio("Folio");
    auto* hub = folio.AddComponent<FolioEventManager>();
    int step = 0;
    for (auto _ : state) {
        hub->HandleTargetStepChanged(step, step + 1);
        ++step;
    }
    benchmark::DoNotOptimize(sink.sum);
    FolioEventManager::ClearSubscribers();
}
BENCHMARK(BM_AnnounceTo100Subscribers);

void BM_IncrementStepWith100Subscribers(benchmark::State& state) {
    Sink sink;
    Subscribe100(sink);
    platform::Scene scene("Chapter");
    platform::Object* folio = scene.CreateObject("Folio");
    auto* hub = folio->AddComponent<FolioEventManager>();
    auto* driver = folio->AddComponent<FolioScene>();
    // Puts the end of the scene far beyond the steps used here.
    driver->stepCount = 1 << 30;
    auto* pages = scene.CreateObject("Pages")->AddComponent<PageHandler>();
    // Eight pages of ten steps each, from 0-9 up to 70-79.
    for (int i = 0; i < 8; ++i) pages->comicPages.push_back({i * 10, i * 10 + 9, scene.CreateObject("Page")});
    FolioCore::ResetState();
    FolioCore::eventManager.reset(hub);
    FolioCore::scene.reset(driver);
    PageHandler::_handler.reset(pages);
    for (auto _ : state) {
        FolioCore::IncrementStep();
        // Step 79 is the last one covered by a page. The rewind writes targetStep directly instead
        // of going through IncrementStep, so the page index is put back by hand, with the timer
        // stopped.
        if (FolioCore::targetStep >= 79) {
            state.PauseTiming();
            FolioCore::targetStep = 0;
            pages->currentPageIndex = 0;
            state.ResumeTiming();
        }
    }
    benchmark::DoNotOptimize(sink.sum);
    FolioEventManager::ClearSubscribers();
    // The static handler and the core references are dropped while the scene that holds their
    // components still exists.
    PageHandler::_handler.reset();
    FolioCore::ResetState();
}
BENCHMARK(BM_IncrementStepWith100Subscribers);

}  // namespace
