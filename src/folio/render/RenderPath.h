#pragma once
// Which render path the comic uses: the built-in one attaches a panel pass to every panel camera; under
// the render pipeline one pass draws the mattes and borders of all panels.
#include "platform/content/Comic.h"

namespace Inkwell::Folio {

inline bool UsesRenderPipeline() {
    return platform::Comic::isOpen() && platform::Comic::current().renderPath == "pipeline";
}
inline bool UsesBuiltinRenderPath() { return !UsesRenderPipeline(); }

}  // namespace Inkwell::Folio
