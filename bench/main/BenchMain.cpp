// The benchmarks' main: every layer's types are registered before a benchmark loads content.
#include <benchmark/benchmark.h>

#include "main/RegisterAllTypes.h"

int main(int argc, char** argv) {
    cli::RegisterAllTypes();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
