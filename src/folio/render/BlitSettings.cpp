/*
 * Describes the pipeline settings entries to the reflection layer by pairing key strings with
 * members; each table is built on the first call and shared afterwards.
 */
#include "folio/render/BlitSettings.h"

#include "platform/reflect/Fields.h"

namespace Inkwell::Folio {

const platform::FieldTable& BlitFeatureEntry::Fields() {
    // The keys are plain strings, so a renamed member does not change its key.
    static const platform::FieldTable table("BlitFeatureEntry", {
        {"name", &BlitFeatureEntry::name},
        {"Event", &BlitFeatureEntry::Event},
        {"blitMaterial", &BlitFeatureEntry::blitMaterial},
        {"blitMaterialPassIndex", &BlitFeatureEntry::blitMaterialPassIndex},
        {"destination", &BlitFeatureEntry::destination},
        {"textureId", &BlitFeatureEntry::textureId},
    });
    return table;
}

const platform::FieldTable& PipelineFile::Fields() {
    static const platform::FieldTable table("PipelineFile", {{"features", &PipelineFile::features}});
    return table;
}

}  // namespace Inkwell::Folio
