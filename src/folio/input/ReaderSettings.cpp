/*
 * Reads both input settings from the current saved reading on each call, keeping no copy.
 */
#include "folio/input/ReaderSettings.h"

#include "folio/core/SavedReading.h"

namespace Inkwell::Folio::ReaderSettings {

bool swipeToAdvance() { return SavedReading::Current().swipeToAdvance; }
bool inverseCameraPan() { return SavedReading::Current().inverseCameraPan; }

}  // namespace Inkwell::Folio::ReaderSettings
