#pragma once

namespace folio {
// The `folio` command: parses the command line and runs the chosen subcommand. Returns the exit code.
int RunCli(int argc, char** argv);
}  // namespace folio
