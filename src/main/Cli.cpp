#include "main/Cli.h"

#include <CLI/CLI.hpp>
#include <iostream>

#include "platform/core/Engine.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"

namespace folio {

int RunCli(int argc, char** argv) {
    CLI::App app{"folio: a reader for motion comics"};
    long frames = 0;
    double dt = 0.0;
    bool headless = false;
    app.add_flag("--headless", headless, "no window, no audio device");
    app.add_option("--frames", frames, "stop after N frames")->check(CLI::NonNegativeNumber);
    app.add_option("--dt", dt, "fixed frame time in seconds")->check(CLI::PositiveNumber);
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return app.exit(e) == 0 ? 0 : 2;
    }
    if (headless && dt <= 0) dt = 1.0 / 60.0;
    platform::Engine engine(dt);
    engine.Run(frames);
    platform::SceneManager::UnloadAll();
    return 0;
}

}  // namespace folio
