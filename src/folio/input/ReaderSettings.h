#pragma once
// The two reader settings that change how input reads: drags instead of taps, and a reversed tilt.

namespace Inkwell::Folio::ReaderSettings {

bool swipeToAdvance();
bool inverseCameraPan();

}  // namespace Inkwell::Folio::ReaderSettings
