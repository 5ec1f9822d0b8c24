#include "app/save/AutoSave.h"

#include <cmath>

#include "app/save/BacklogFile.h"
#include "app/save/SaveSystem.h"
#include "folio/core/FolioCore.h"
#include "folio/core/FolioScene.h"
#include "platform/core/FrameDemand.h"
#include "platform/base/Time.h"
#include "platform/reflect/Registry.h"
#include "platform/system/Application.h"
#include "app/RegisterTypes.h"

const platform::ComponentType& AutoSave::Type() {
    static const auto type = platform::ComponentType::Of<AutoSave>("AutoSave", {});
    return type;
}

void AutoSave::Awake() {
    // The lines read in this chapter join those of earlier runs, never replace them.
    BacklogFile::LoadOnce();
    lastChance_ = platform::Application::AddLastChance([] {
        SaveSystem::Save();
        BacklogFile::WriteIfChanged();
    });
}

void AutoSave::Update() {
    using Inkwell::Folio::FolioCore;
    // Lines seen this frame go to their file at once: a number compared, most frames.
    BacklogFile::WriteIfChanged();
    // Cheap enough for every frame: nothing is built or encoded until a new step has settled.
    const int step = FolioCore::targetStep;
    if (step == checkedStep_ || std::abs(static_cast<float>(step) - FolioCore::interpolatedStep) >= FolioCore::kArrived) return;
    // Only a chapter whose driver has set the step up from the save: before that the step is the last
    // scene's.
    const Inkwell::Folio::FolioScene* driver = FolioCore::scene.get();
    if (!driver || !driver->folioInit) return;
    const double now = platform::Time::unscaledTime;
    if (now < nextWriteAt_) {
        // Written as soon as it may be, even if the screen is still by then.
        platform::FrameDemand::WakeAt(nextWriteAt_);
        return;
    }
    checkedStep_ = step;
    if (SaveSystem::SaveIfChanged()) nextWriteAt_ = now + kMinInterval;
}

void AutoSave::OnDestroy() {
    platform::Application::RemoveLastChance(lastChance_);
    SaveSystem::Save();
    BacklogFile::WriteIfChanged();
}

void RegisterAutoSave() {
    ::platform::ComponentRegistry::Add(AutoSave::Type());
}
