#include "main/Cli.h"
#include "main/RegisterAllTypes.h"

int main(int argc, char** argv) {
    folio::RegisterAllTypes();
    return folio::RunCli(argc, argv);
}
