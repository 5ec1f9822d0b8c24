#pragma once

namespace platform {

// Hands memory the allocator holds free back to the system (after a scene change freed a scene's worth of
// images and objects). Without it, freed space between live blocks of the heap stays resident.
void ReturnFreedMemory();
// Heap settings that suit a software GL driver's many large, short-lived blocks; set before it starts.
void TuneHeapForSoftwareGl();

}  // namespace platform
