#include "folio/input/ReaderSettings.h"

#include "app/save/SaveSystem.h"

namespace Inkwell::Folio::ReaderSettings {

// Before the settings are read, the reader gets what fresh settings say: taps, and no reversal.
bool swipeToAdvance() { return SaveSystem::saveSettings && SaveSystem::saveSettings->swipeToAdvance; }
bool inverseCameraPan() { return SaveSystem::saveSettings && SaveSystem::saveSettings->InverseCameraPan; }

}  // namespace Inkwell::Folio::ReaderSettings
