/*
 * Teaches the content reader the audio clip field. Loading lets the Asset type read and resolve
 * the path, then opens the clip through AudioClip's shared cache; writing gives the path back.
 */
#include "platform/audio/AudioClipRef.h"

#include <nlohmann/json.hpp>

namespace platform {
namespace {

class AudioClipType final : public TypeInfo {
public:
    std::string Describe() const override { return "an audio file path (WAV, OGG Vorbis or FLAC)"; }
    bool Load(const ContentNode& node, void* value, LoadContext& ctx, const FieldPath& field) const override {
        auto& ref = *static_cast<AudioClipRef*>(value);
        Asset asset;
        if (!TypeOf<Asset>().Load(node, &asset, ctx, field)) return false;
        if (asset.empty()) {
            // An empty path is valid content and clears the field.
            ref = {};
            return true;
        }
        std::string error;
        std::shared_ptr<AudioClip> clip = AudioClip::Open(asset.resolved, error);
        if (!clip) {
            ctx.Error(node, field, "\"" + asset.path + "\": " + error);
            return false;
        }
        // Assigned only after the clip has opened, so a failed load leaves the value as it was.
        ref.path = asset.path;
        ref.clip = std::move(clip);
        return true;
    }
    nlohmann::json ToJson(const void* value) const override {
        const auto& ref = *static_cast<const AudioClipRef*>(value);
        // The path as written, not the resolved one.
        return ref.clip ? nlohmann::json(ref.path) : nlohmann::json(nullptr);
    }
};

}  // namespace

template <>
const TypeInfo& TypeOf<AudioClipRef>() {
    static const AudioClipType type;
    return type;
}

}  // namespace platform
