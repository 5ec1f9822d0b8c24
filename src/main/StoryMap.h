#pragma once
// `folio validate COMIC --map FILE.svg|FILE.dot`: the story graph as a picture an author can read: every
// scene, every way between them, web pages as external, and each way that leads nowhere marked (red,
// dashed, with why). The SVG is laid out here, in columns by distance from comic.yaml; the .dot is plain
// Graphviz text for those who lay it out with Graphviz.
#include <string>

#include "app/scenes/StoryGraph.h"

namespace cli {

enum class StoryMapFormat { None, Dot, Svg };

// By the file's extension (.dot or .svg, any case); None for anything else.
StoryMapFormat StoryMapFormatOf(const std::string& file);

std::string StoryMapDot(const StoryGraph& graph);
std::string StoryMapSvg(const StoryGraph& graph);

// Writes the map in the file's format; false with `why` when it could not be written whole.
bool WriteStoryMap(const StoryGraph& graph, const std::string& file, std::string& why);

}  // namespace cli
