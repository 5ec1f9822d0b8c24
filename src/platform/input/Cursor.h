#pragma once
// Shows or hides the system pointer of the window, when there is one.

namespace platform {

void ApplyCursorVisibility(bool visible);

}  // namespace platform
