#pragma once

namespace cli {
// The `folio` command:
//   folio [run] [COMIC_DIR] [options]   read a comic (default: the bundled one)
//   folio validate COMIC_DIR            check a comic's content
//   folio fields [FILE]                 the field reference (docs/fields.md)
// Returns the exit code: 0 success, 1 the comic cannot be opened (or has content errors, for validate) or
// an output could not be written whole (a full disk: the file is named), 2 usage error (found before
// anything runs).
int RunCli(int argc, char** argv);
}  // namespace cli
