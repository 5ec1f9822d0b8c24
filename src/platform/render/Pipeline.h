#pragma once
// The configurable render pipeline: a configuration holds features; for every camera each feature may
// add passes, which run at their point of the camera's rendering through command lists, temporary
// images and full-screen draws through materials. Without a configuration the built-in path runs the
// cameras' post passes (CameraPostPass) instead.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/reflect/ValueTypes.h"
#include "platform/render/RenderImage.h"
#include "platform/render/Texture.h"

namespace platform {

class Camera;
class Material;

// Points in a camera's rendering. Passes at or before BeforeRenderingOpaques run before the camera's
// geometry; the rest after it.
enum class RenderPassEvent {
    BeforeRendering = 0,
    BeforeRenderingOpaques = 250,
    AfterRenderingOpaques = 300,
    BeforeRenderingTransparents = 450,
    AfterRenderingTransparents = 500,
    AfterRendering = 1000,
};
PLATFORM_ENUM(RenderPassEvent, {"BeforeRendering", RenderPassEvent::BeforeRendering},
              {"BeforeRenderingOpaques", RenderPassEvent::BeforeRenderingOpaques},
              {"AfterRenderingOpaques", RenderPassEvent::AfterRenderingOpaques},
              {"BeforeRenderingTransparents", RenderPassEvent::BeforeRenderingTransparents},
              {"AfterRenderingTransparents", RenderPassEvent::AfterRenderingTransparents},
              {"AfterRendering", RenderPassEvent::AfterRendering})

// Names an image: the camera's own colour target, or a named texture.
class RenderTargetHandle {
public:
    RenderTargetHandle() = default;
    static RenderTargetHandle CameraTarget();
    void Init(const std::string& name) { name_ = name; }
    const std::string& name() const { return name_; }
    bool isCameraTarget() const { return name_ == kCameraTarget; }
    friend bool operator==(const RenderTargetHandle&, const RenderTargetHandle&) = default;

private:
    static constexpr const char* kCameraTarget = "_CameraColorTexture";
    std::string name_;
};

struct RenderTextureDescriptor {
    int width = 0, height = 0;
    bool depthBuffer = true;
};

// Recorded drawing commands, run when handed to the render context.
class CommandList {
public:
    explicit CommandList(std::string name = {}) : name_(std::move(name)) {}
    const std::string& name() const { return name_; }

    void GetTemporaryRT(const RenderTargetHandle& id, const RenderTextureDescriptor& desc, FilterMode filter);
    void ReleaseTemporaryRT(const RenderTargetHandle& id);
    // Draws `source` over all of `destination` through the material (null: plain copy); pass −1 draws
    // every pass of its shader in turn.
    void Blit(const RenderTargetHandle& source, const RenderTargetHandle& destination, Material* material = nullptr,
              int pass = -1);
    void Clear() { commands_.clear(); }
    size_t size() const { return commands_.size(); }

    struct Command {
        enum class Kind { GetTemporary, ReleaseTemporary, Blit } kind;
        RenderTargetHandle a, b;
        RenderTextureDescriptor desc;
        FilterMode filter = FilterMode::Bilinear;
        Material* material = nullptr;
        int pass = -1;
    };
    const std::vector<Command>& commands() const { return commands_; }

    // A list from a pool and back again, so passes allocate nothing per frame.
    static CommandList* Get(const std::string& name);
    static void Release(CommandList* list);

private:
    std::string name_;
    std::vector<Command> commands_;
};

// What a pass knows about the camera being rendered.
struct RenderingData {
    Camera* camera = nullptr;
    RenderTextureDescriptor cameraTargetDescriptor;
};

// Runs command lists against the current camera's images.
class RenderContext {
public:
    explicit RenderContext(RenderImage cameraTarget) : cameraTarget_(std::move(cameraTarget)) {}
    void ExecuteCommandList(CommandList& list);
    // The image a handle stands for now (an invalid image when it names nothing).
    RenderImage Resolve(const RenderTargetHandle& id);
    const RenderImage& cameraTarget() const { return cameraTarget_; }
    // Named images still held at the end of the camera (temporaries a pass forgot to release).
    void ReleaseAll();

private:
    RenderImage cameraTarget_;
    std::map<std::string, RenderImage> temporaries_;
};

class ScriptableRenderPass {
public:
    virtual ~ScriptableRenderPass() = default;
    RenderPassEvent renderPassEvent = RenderPassEvent::AfterRenderingOpaques;
    virtual void Execute(RenderContext& context, RenderingData& data) = 0;
    virtual void FrameCleanup(CommandList& /*cmd*/) {}
};

// One camera's rendering as features see it.
class ScriptableRenderer {
public:
    RenderTargetHandle cameraColorTarget() const { return RenderTargetHandle::CameraTarget(); }
    void EnqueuePass(ScriptableRenderPass* pass) {
        if (pass) passes_.push_back(pass);
    }
    const std::vector<ScriptableRenderPass*>& passes() const { return passes_; }
    void Clear() { passes_.clear(); }

private:
    std::vector<ScriptableRenderPass*> passes_;
};

class RendererFeature {
public:
    virtual ~RendererFeature() = default;
    std::string name;  // the feature's name in its configuration
    // Builds the feature's passes. The pipeline calls it when the configuration is set and again when a
    // new scene starts rendering, so passes that look up scene objects find the scene's own.
    virtual void Create() = 0;
    virtual void AddRenderPasses(ScriptableRenderer& renderer, RenderingData& data) = 0;
    virtual const char* typeName() const = 0;
};

struct PipelineConfig {
    std::vector<std::unique_ptr<RendererFeature>> features;
};

class RenderPipeline {
public:
    // Null: the built-in path.
    static void Configure(std::shared_ptr<PipelineConfig> config);
    static PipelineConfig* active();
    static bool configured() { return active() != nullptr; }
    // Calls Create on every feature if the running scene changed since the last call.
    static void PrepareForScene(const void* scene);
};

// Images that live across frames under a name (a pass's named destination texture).
RenderImage NamedGlobalImage(const std::string& name, int width, int height);
void ClearNamedGlobalImages();

}  // namespace platform
