#pragma once
// What the reader's keyboard layout prints on a key. Keys are named by their place (Input.h); a reader
// reads them by their caps: the key named "a" shows "Q" on a French layout.
#include <string>
#include <string_view>

namespace platform {

// The character the layout types with the key, in capitals where it has them ("Q", "É", "&"); "" for a key
// that types none (space, enter, the arrows, shift, the function keys), which the caller names in the
// reader's language, and for a name the device layer does not know.
std::string KeyLayoutLabel(std::string_view keyName);

}  // namespace platform
