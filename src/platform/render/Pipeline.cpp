/*
 * Records drawing commands, runs them against a camera's images and decides when the configured
 * features build their passes. A pass takes a list from the pool, records into it, has the context
 * execute it and gives it back. While executing, handles are resolved by name to the camera's
 * image, a temporary of this context or an image that outlives the frame. The configuration, the
 * list pool and the named images are shared by the whole program.
 */
#include "platform/render/Pipeline.h"

#include <unordered_map>

#include "platform/render/Graphics.h"
#include "platform/render/RenderDevice.h"

namespace platform {
namespace {
std::shared_ptr<PipelineConfig> activeConfig;
// Only compared as an address, never dereferenced.
const void* preparedScene = nullptr;
bool needsCreate = false;

std::vector<std::unique_ptr<CommandList>>& FreeLists() {
    static std::vector<std::unique_ptr<CommandList>> lists;
    return lists;
}

// The generation tells which device opening the image belongs to, so an image from a closed device
// is not reused.
struct NamedImage {
    RenderImage image;
    unsigned generation = 0;
};
std::unordered_map<std::string, NamedImage>& Named() {
    static std::unordered_map<std::string, NamedImage> map;
    return map;
}
}  // namespace

RenderTargetHandle RenderTargetHandle::CameraTarget() {
    RenderTargetHandle h;
    h.Init(kCameraTarget);
    return h;
}

void CommandList::GetTemporaryRT(const RenderTargetHandle& id, const RenderTextureDescriptor& desc,
                                 FilterMode filter) {
    commands_.push_back({Command::Kind::GetTemporary, id, {}, desc, filter, nullptr, -1});
}

void CommandList::ReleaseTemporaryRT(const RenderTargetHandle& id) {
    commands_.push_back({Command::Kind::ReleaseTemporary, id, {}, {}, FilterMode::Bilinear, nullptr, -1});
}

void CommandList::Blit(const RenderTargetHandle& source, const RenderTargetHandle& destination, Material* material,
                       int pass) {
    commands_.push_back({Command::Kind::Blit, source, destination, {}, FilterMode::Bilinear, material, pass});
}

CommandList* CommandList::Get(const std::string& name) {
    auto& free = FreeLists();
    CommandList* list;
    if (free.empty()) {
        list = new CommandList(name);
    } else {
        // Ownership leaves the pool as a raw pointer and returns in Release. Each list must be
        // given back once and not used afterwards, since the next Get may hand it to someone else.
        list = free.back().release();
        free.pop_back();
        list->name_ = name;
    }
    list->Clear();
    return list;
}

void CommandList::Release(CommandList* list) {
    if (!list) return;
    list->Clear();
    FreeLists().emplace_back(list);
}

// The order matters: a temporary hides a named image of the same name. A name that matches neither
// the camera nor a temporary creates a named image at the camera's size, unless it is empty.
RenderImage RenderContext::Resolve(const RenderTargetHandle& id) {
    if (id.isCameraTarget()) return cameraTarget_;
    if (auto it = temporaries_.find(id.name()); it != temporaries_.end()) return it->second;
    if (id.name().empty()) return {};
    return NamedGlobalImage(id.name(), cameraTarget_.width(), cameraTarget_.height());
}

// Executing leaves the list filled, so running it again repeats its commands. Materials are held
// as plain pointers and must live until this point. Temporaries stay in the context after the list
// ends, so a later list can still use them.
void RenderContext::ExecuteCommandList(CommandList& list) {
    for (const CommandList::Command& c : list.commands()) {
        switch (c.kind) {
            case CommandList::Command::Kind::GetTemporary: {
                auto it = temporaries_.find(c.a.name());
                // Asking again for a held name gives the old image back first; otherwise the map
                // would lose it while the pool still counts it as in use.
                if (it != temporaries_.end()) RenderImage::ReleaseTemporary(it->second);
                // Each size falls back on its own: a descriptor of 0 by 256 on a 1280 by 720
                // camera gives 1280 by 256.
                const int w = c.desc.width > 0 ? c.desc.width : cameraTarget_.width();
                const int h = c.desc.height > 0 ? c.desc.height : cameraTarget_.height();
                temporaries_[c.a.name()] = RenderImage::GetTemporary(w, h);
                break;
            }
            case CommandList::Command::Kind::ReleaseTemporary: {
                auto it = temporaries_.find(c.a.name());
                if (it == temporaries_.end()) break;
                RenderImage::ReleaseTemporary(it->second);
                temporaries_.erase(it);
                break;
            }
            case CommandList::Command::Kind::Blit:
                Graphics::Blit(Resolve(c.a), Resolve(c.b), c.material, c.pass);
                break;
        }
    }
}

void RenderContext::ReleaseAll() {
    for (auto& [name, image] : temporaries_) RenderImage::ReleaseTemporary(image);
    temporaries_.clear();
}

void RenderPipeline::Configure(std::shared_ptr<PipelineConfig> config) {
    activeConfig = std::move(config);
    preparedScene = nullptr;
    // Needed besides the reset pointer: a null scene would equal the cleared preparedScene, and
    // Create would be skipped for the new configuration.
    needsCreate = activeConfig != nullptr;
}

PipelineConfig* RenderPipeline::active() { return activeConfig.get(); }

void RenderPipeline::PrepareForScene(const void* scene) {
    if (!activeConfig) return;
    if (!needsCreate && scene == preparedScene) return;
    preparedScene = scene;
    needsCreate = false;
    for (auto& f : activeConfig->features)
        if (f) f->Create();
}

RenderImage NamedGlobalImage(const std::string& name, int width, int height) {
    RenderDevice* device = Graphics::device();
    if (!device || width <= 0 || height <= 0) return {};
    NamedImage& n = Named()[name];
    GpuTarget* t = n.image.target();
    // A new entry has no target and so is created here as well. A change of size or device
    // replaces the image, and what was drawn into the old one is not carried over.
    if (!t || n.generation != DeviceGeneration() || t->width != width || t->height != height) {
        n.image = RenderImage(device->CreateTarget(width, height), Rect(0, 0, width, height));
        n.generation = DeviceGeneration();
    }
    return n.image;
}

void ClearNamedGlobalImages() { Named().clear(); }

}  // namespace platform
