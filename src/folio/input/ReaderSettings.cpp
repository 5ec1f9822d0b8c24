#include "folio/input/ReaderSettings.h"

namespace Inkwell::Folio::ReaderSettings {

// Fresh settings: taps step, the tilt follows the pointer.
bool swipeToAdvance() { return false; }
bool inverseCameraPan() { return false; }

}  // namespace Inkwell::Folio::ReaderSettings
