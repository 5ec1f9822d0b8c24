#pragma once
// A content field that names an audio clip: the path as written and the opened, shared clip.
//   clip: audio/rain.ogg
// A missing, empty or unreadable file is a content error naming the field; the field then stays empty.
#include <memory>
#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/reflect/ValueTypes.h"

namespace platform {

struct AudioClipRef {
    std::string path;  // relative to the comic folder, as content wrote it
    std::shared_ptr<AudioClip> clip;

    AudioClipRef() = default;
    AudioClipRef(std::shared_ptr<AudioClip> c) : path(c ? c->name() : ""), clip(std::move(c)) {}
    AudioClip* get() const { return clip.get(); }
    AudioClip* operator->() const { return clip.get(); }
    explicit operator bool() const { return clip != nullptr; }
};

template <>
const TypeInfo& TypeOf<AudioClipRef>();

}  // namespace platform
