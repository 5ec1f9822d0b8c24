#pragma once
// Registers every layer's types, bottom first: the program, the tests, the benchmarks and the fuzz targets
// call this once before they load anything.
namespace cli {

void RegisterAllTypes();

}  // namespace cli
