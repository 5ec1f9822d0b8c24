#include <csignal>

#include "main/Cli.h"
#include "main/RegisterAllTypes.h"

int main(int argc, char** argv) {
    cli::RegisterAllTypes();
    // Past a file-size limit a write fails like one on a full disk, and is reported naming its file,
    // instead of the process being killed midway.
    std::signal(SIGXFSZ, SIG_IGN);
    return cli::RunCli(argc, argv);
}
