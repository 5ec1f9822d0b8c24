#include "platform/input/Input.h"

namespace platform {
namespace {
std::string actionMapName = "none";
bool cursorShown = true;
}  // namespace

void Input::BeginFrame(const std::vector<InputEvent>&) {}
void Input::Reset() {
    actionMapName = "none";
    cursorShown = true;
}
const std::string& Input::activeActionMapName() { return actionMapName; }
void Input::SetActiveActionMapName(const std::string& name) { actionMapName = name; }
bool Input::cursorVisible() { return cursorShown; }
void Input::SetCursorVisible(bool visible) { cursorShown = visible; }

}  // namespace platform
