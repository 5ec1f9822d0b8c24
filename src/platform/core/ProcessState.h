#pragma once
// All process-wide state put back as a fresh process has it. Each layer adds the reset of its own records
// when it registers its types; tests call ResetAll before every test, so no test sees what another left.
namespace platform {

class ProcessState {
public:
    using Reset = void (*)();
    // Resets run from the top layer down, after every loaded scene is gone; adding one twice adds it once.
    static void Add(Reset reset);
    static void ResetAll();
};

}  // namespace platform
