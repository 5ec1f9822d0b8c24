/*
 * Hands the command line to RunCli and returns its result as the exit code.
 */
#include "main/Cli.h"

int main(int argc, char** argv) { return folio::RunCli(argc, argv); }
