#pragma once
#include <string>
#include <vector>

namespace cli {
struct ExportSettings;
// The `folio` command:
//   folio [run] [COMIC_DIR] [options]   read a comic (default: the bundled one)
//   folio validate COMIC_DIR            check a comic's content
//   folio fields [FILE]                 the field reference (docs/fields.md)
// Returns the exit code: 0 success, 1 the comic cannot be opened (or has content errors, for validate) or
// an output could not be written whole (a full disk: the file is named), 2 usage error (found before
// anything runs).
int RunCli(int argc, char** argv);
// The arguments of `folio export` (after "export") read into `settings`: -1 when they make an export,
// else the exit code (2 for a usage error, 0 for --help), with the message on stderr.
int ParseExport(std::vector<std::string> args, ExportSettings& settings);
}  // namespace cli
