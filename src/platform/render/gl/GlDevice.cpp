/*
 * Implements the render device on OpenGL: textures, render targets, shader programs, draws,
 * copies, pixel readback and presenting to a window. SetTarget picks the framebuffer and viewport
 * that the following Clear and Draw calls act on, and methods that bind another framebuffer for
 * their own work go back to boundFbo_ afterwards. Draw fills the uniforms that ResolveUniforms
 * looked up when the program was linked. Depth buffers are attached late, by the first draw that
 * writes depth, and may be shared between targets. GPU objects carry the device generation they
 * were made under, so their destructors can tell whether their GL names still exist.
 */
#include "platform/render/gl/GlDevice.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string_view>
#include <utility>

#include "platform/render/Material.h"
#include "platform/render/ShaderUniforms.h"
#include "platform/base/Log.h"

namespace platform {
namespace {
// Textures, targets and programs are held by shared pointers and can outlive the device, and their
// destructors have no device to ask. These globals give them the current generation, the device
// and its binding state; the constructor sets them and the destructor clears them.
unsigned liveGeneration = 0;
GlDevice* liveDevice = nullptr;
unsigned* liveBoundFbo = nullptr;
GpuTarget** liveBoundTarget = nullptr;

// Owns a texture name. It is deleted only while the device that made it is alive, as after that
// the number could belong to something else.
struct GlTexture final : GpuTexture {
    GLuint id = 0;
    unsigned generation = 0;
    FilterMode filter = FilterMode::Bilinear;
    ~GlTexture() override {
        if (id && GlDevice::Alive(generation)) glDeleteTextures(1, &id);
    }
};

// A framebuffer with its colour texture as a member, so the texture's own destructor runs after
// this one's body.
struct GlTarget final : GpuTarget {
    GLuint fbo = 0, depth = 0;  // depth: its own buffer, when it has one
    GlTexture texture;
    unsigned generation = 0;
    bool sharedDepth = false;   // takes the device's shared depth buffer
    bool depthAttached = false;
    bool window = false;        // the default framebuffer (fbo 0), which owns its storage
    GpuTexture* color() override { return &texture; }
    ~GlTarget() override {
        if (liveBoundTarget && *liveBoundTarget == this) *liveBoundTarget = nullptr;  // the window's has no fbo
        if (!GlDevice::Alive(generation)) {
            texture.id = 0;
            return;
        }
        if (fbo) {
            // The binding record must be cleared before the name goes, or a later rebind of
            // boundFbo_ would name a deleted framebuffer. GL itself falls back to framebuffer 0
            // when the bound one is deleted, so both agree.
            GlDevice::Forget(fbo);
            glDeleteFramebuffers(1, &fbo);
        }
        if (depth) glDeleteRenderbuffers(1, &depth);
        // Runs after Forget, since refitting the shared buffer ends by binding boundFbo_ again.
        if (sharedDepth && depthAttached) GlDevice::SharedDepthUserGone(this);
    }
};

// A uniform as resolved at link time: where it is, its type, and what sets it.
struct Uniform {
    GLint location = -1;
    UniformType type = UniformType::Float;
    GLsizei size = 1;                          // array length
    EngineUniform engine = EngineUniform::None;  // a value of the draw; else the material's parameter
    int property = -1;                         // Material::PropertyId of its name
    int unit = -1;                             // samplers
};

// Owns a linked program and the list of uniforms Draw walks through for each draw call.
struct GlProgram final : GpuProgram {
    GLuint id = 0;
    unsigned generation = 0;
    std::vector<Uniform> uniforms;
    ~GlProgram() override {
        if (id && GlDevice::Alive(generation)) glDeleteProgram(id);
    }
};

// Works on the texture bound at the moment. The minifying filter has to be set, because GL's
// default one expects mipmaps and a texture without them would be incomplete. Clamping keeps
// bilinear sampling at an edge from mixing in the opposite side.
void ApplyFilter(FilterMode f) {
    const GLint mode = f == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mode);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mode);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

// Returns 0 on failure, which is no valid shader name, and leaves the compiler's message in `log`
// with the stage in front. The failed shader is deleted here, so the caller has nothing to free.
GLuint Compile(GLenum stage, const std::string& src, std::string& log) {
    GLuint s = glCreateShader(stage);
    const char* text = src.c_str();
    glShaderSource(s, 1, &text, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
        // At least one byte, so a reported length of 0 still gives a valid, empty string. The text
        // is later taken through c_str(), which leaves out the terminator GL counts in the length.
        std::string msg(static_cast<size_t>(std::max(len, 1)), '\0');
        glGetShaderInfoLog(s, len, nullptr, msg.data());
        log = std::string(stage == GL_VERTEX_SHADER ? "vertex stage: " : "fragment stage: ") + msg.c_str();
        glDeleteShader(s);
        return 0;
    }
    return s;
}

// Clips a rectangle to an image of w x h. One starting at x = -10 and 50 wide becomes 0 to 40; one
// lying wholly outside gets size 0, never a negative one.
Rect Intersect(const Rect& a, int w, int h) {
    const float x0 = std::max(a.x, 0.0f), y0 = std::max(a.y, 0.0f);
    const float x1 = std::min(a.xMax(), static_cast<float>(w)), y1 = std::min(a.yMax(), static_cast<float>(h));
    return {x0, y0, std::max(x1 - x0, 0.0f), std::max(y1 - y0, 0.0f)};
}

// Whole-pixel edges, so neighbouring viewports share their boundary exactly.
void PixelEdges(const Rect& r, GLint& x, GLint& y, GLint& w, GLint& h) {
    // Rounds both edges and takes the size as their difference, rather than rounding the width. A
    // rectangle from 10.4 to 30.6 covers 10 to 31, 21 wide, and a neighbour starting at 30.6
    // begins at 31 with no gap or overlap.
    x = static_cast<GLint>(std::lround(r.x));
    y = static_cast<GLint>(std::lround(r.y));
    w = static_cast<GLint>(std::lround(r.xMax())) - x;
    h = static_cast<GLint>(std::lround(r.yMax())) - y;
}

// A shared run of zeros for uniforms the material does not set. The buffer grows to the largest
// count asked for, so a pointer from an earlier call may dangle after a larger request; hand it to
// GL at once.
const float* Zeros(size_t count) {
    static std::vector<float> zeros;
    if (zeros.size() < count) zeros.assign(count, 0.0f);
    return zeros.data();
}

// The types Draw knows how to set. A type added here needs a case in Draw's switch as well.
std::optional<UniformType> TypeOf(GLenum type) {
    switch (type) {
        case GL_FLOAT: return UniformType::Float;
        case GL_FLOAT_VEC2: return UniformType::Vec2;
        case GL_FLOAT_VEC3: return UniformType::Vec3;
        case GL_FLOAT_VEC4: return UniformType::Vec4;
        case GL_FLOAT_MAT4: return UniformType::Mat4;
        case GL_INT: return UniformType::Int;
        case GL_SAMPLER_2D: return UniformType::Sampler2D;
        default: return std::nullopt;
    }
}

// The GLSL spelling of a type the engine cannot set, for the message that refuses it.
std::string GlslNameOf(GLenum type) {
    switch (type) {
        case GL_BOOL: return "bool";
        case GL_BOOL_VEC2: return "bvec2";
        case GL_BOOL_VEC3: return "bvec3";
        case GL_BOOL_VEC4: return "bvec4";
        case GL_INT_VEC2: return "ivec2";
        case GL_INT_VEC3: return "ivec3";
        case GL_INT_VEC4: return "ivec4";
        case GL_UNSIGNED_INT: return "uint";
        case GL_UNSIGNED_INT_VEC2: return "uvec2";
        case GL_UNSIGNED_INT_VEC3: return "uvec3";
        case GL_UNSIGNED_INT_VEC4: return "uvec4";
        case GL_FLOAT_MAT2: return "mat2";
        case GL_FLOAT_MAT3: return "mat3";
        case GL_FLOAT_MAT2x3: return "mat2x3";
        case GL_FLOAT_MAT2x4: return "mat2x4";
        case GL_FLOAT_MAT3x2: return "mat3x2";
        case GL_FLOAT_MAT3x4: return "mat3x4";
        case GL_FLOAT_MAT4x2: return "mat4x2";
        case GL_FLOAT_MAT4x3: return "mat4x3";
        case GL_SAMPLER_1D: return "sampler1D";
        case GL_SAMPLER_3D: return "sampler3D";
        case GL_SAMPLER_CUBE: return "samplerCube";
        case GL_SAMPLER_2D_SHADOW: return "sampler2DShadow";
        case GL_SAMPLER_2D_ARRAY: return "sampler2DArray";
        case GL_SAMPLER_2D_RECT: return "sampler2DRect";
        case GL_SAMPLER_BUFFER: return "samplerBuffer";
        case GL_SAMPLER_2D_MULTISAMPLE: return "sampler2DMS";
        case GL_INT_SAMPLER_2D: return "isampler2D";
        case GL_UNSIGNED_INT_SAMPLER_2D: return "usampler2D";
        default: break;
    }
    // Sixteen bytes are enough: "0x", up to eight hex digits and the terminator.
    char hex[16];
    std::snprintf(hex, sizeof hex, "0x%04X", static_cast<unsigned>(type));
    return std::string("GL type ") + hex;
}

// Resolves every active uniform of a linked program; false, with why in `refused`, when one cannot be set.
bool ResolveUniforms(GLuint id, std::vector<Uniform>& out, std::vector<std::string>& refused) {
    // Uniform blocks are refused as a whole by name. Their members turn up again in the uniform
    // list below and are skipped there.
    GLint blocks = 0;
    glGetProgramiv(id, GL_ACTIVE_UNIFORM_BLOCKS, &blocks);
    for (GLint b = 0; b < blocks; ++b) {
        char name[256];
        GLsizei len = 0;
        glGetActiveUniformBlockName(id, static_cast<GLuint>(b), sizeof name, &len, name);
        refused.push_back(UniformBlockRefusal(std::string_view(name, static_cast<size_t>(len))));
    }
    GLint count = 0;
    glGetProgramiv(id, GL_ACTIVE_UNIFORMS, &count);
    int unit = 0;
    for (GLint i = 0; i < count; ++i) {
        char name[256];
        GLsizei len = 0;
        GLint size = 1;
        GLenum glType = 0;
        glGetActiveUniform(id, static_cast<GLuint>(i), sizeof name, &len, &size, &glType, name);
        std::string base(name, static_cast<size_t>(len));
        // GL reports an array under its first element, as in "weights[0]". The name is cut to
        // "weights" for the lookups, while `size` carries the length.
        if (auto b = base.find('['); b != std::string::npos) base.resize(b);
        if (base.rfind("gl_", 0) == 0) continue;  // the language's own (gl_DepthRange)
        GLint blockIndex = -1;
        const GLuint index = static_cast<GLuint>(i);
        glGetActiveUniformsiv(id, 1, &index, GL_UNIFORM_BLOCK_INDEX, &blockIndex);
        if (blockIndex >= 0) continue;  // refused with its block
        if (const size_t dot = base.find('.'); dot != std::string::npos) {
            refused.push_back("uniform \"" + base.substr(0, dot) + "\" is a struct; the engine sets plain uniforms only");
            continue;
        }
        const std::optional<UniformType> type = TypeOf(glType);
        // `type` is dereferenced further down without another check, so UniformRefusal has to give
        // a reason for each type TypeOf does not know.
        const std::string why = UniformRefusal(base, type ? GlslTypeName(*type) : GlslNameOf(glType));
        if (!why.empty()) {
            refused.push_back(why);
            continue;
        }
        Uniform u;
        // Asks with the full reported name, including any "[0]", and not with the shortened one.
        u.location = glGetUniformLocation(id, name);
        if (u.location < 0) continue;
        u.type = *type;
        u.size = size;
        u.engine = EngineUniformNamed(base);
        u.property = Material::PropertyId(base);
        // Samplers get texture units 0, 1, 2 and so on in the order GL lists them, and the unit
        // stays fixed for the life of the program.
        if (u.type == UniformType::Sampler2D) u.unit = unit++;
        out.push_back(u);
    }
    // A struct's members each come as one uniform: say so once.
    std::sort(refused.begin(), refused.end());
    // std::unique removes only neighbours that are equal, which is why the list is sorted first.
    // Problems are collected rather than stopping at the first, so one attempt reports them
    // together.
    refused.erase(std::unique(refused.begin(), refused.end()), refused.end());
    return refused.empty();
}

// A vec2 or vec3 (n components) from a vector or colour, or an array of them from a flat float array or a
// colour array; zeros for what is missing.
const float* Components(const Material::Value* v, int n, GLsizei size) {
    // One buffer shared by all calls: the result holds until the next call, which is enough as
    // Draw passes it straight to GL.
    static std::vector<float> scratch;
    const size_t want = static_cast<size_t>(n) * static_cast<size_t>(size);
    scratch.assign(want, 0.0f);
    if (!v) return scratch.data();
    if (auto* q = std::get_if<Vector4>(v)) {
        for (int k = 0; k < n; ++k) scratch[static_cast<size_t>(k)] = (*q)[k];
    } else if (auto* c = std::get_if<Color>(v)) {
        const float rgba[4] = {c->r, c->g, c->b, c->a};
        std::memcpy(scratch.data(), rgba, static_cast<size_t>(n) * sizeof(float));
    } else if (auto* a = std::get_if<std::vector<float>>(v)) {
        // Copies whichever is shorter: four floats for a vec3 array of length 2 fill the first
        // vec3 and the x of the second, leaving two zeros. Surplus floats are ignored.
        std::memcpy(scratch.data(), a->data(), std::min(a->size(), want) * sizeof(float));
    } else if (auto* cs = std::get_if<std::vector<Color>>(v)) {
        for (size_t e = 0; e < cs->size() && e < static_cast<size_t>(size); ++e) {
            const float rgba[4] = {(*cs)[e].r, (*cs)[e].g, (*cs)[e].b, (*cs)[e].a};
            // Packs the colours tightly by dropping the components past n: two colours for a vec3
            // array become r, g, b, r, g, b.
            std::memcpy(&scratch[e * static_cast<size_t>(n)], rgba, static_cast<size_t>(n) * sizeof(float));
        }
    }
    return scratch.data();
}

// An array uniform takes exactly its declared length: shorter material arrays are padded with zeros.
const float* Padded(const float* data, size_t have, size_t want) {
    // Long enough data is passed through uncopied, and GL reads just the declared length of it.
    // `data` may be null when `have` is 0.
    if (have >= want) return data;
    static std::vector<float> scratch;
    scratch.assign(want, 0.0f);
    if (have) std::memcpy(scratch.data(), data, have * sizeof(float));
    return scratch.data();
}
}  // namespace

// Generation 0 stands for "no device", so an object that was never stamped does not count as
// alive.
bool GlDevice::Alive(unsigned generation) { return generation != 0 && generation == liveGeneration; }

// Called by a target's destructor. Framebuffer 0 takes the place of the deleted one in the
// device's record.
void GlDevice::Forget(unsigned fbo) {
    if (liveBoundFbo && *liveBoundFbo == fbo) *liveBoundFbo = 0;
}

// The list holds raw pointers, so the target must leave it before FitSharedDepth walks it for the
// new size.
void GlDevice::SharedDepthUserGone(GpuTarget* target) {
    if (!liveDevice) return;
    std::erase(liveDevice->sharedDepthUsers_, target);
    liveDevice->FitSharedDepth();
}

// The shared depth buffer is as large as the largest target still using it: a screen that shrank, or a
// pass that stopped, gives back what the larger images needed; with no user left it goes.
void GlDevice::FitSharedDepth() {
    if (!sharedDepth_) return;
    if (sharedDepthUsers_.empty()) {
        glDeleteRenderbuffers(1, &sharedDepth_);
        sharedDepth_ = 0;
        sharedDepthW_ = sharedDepthH_ = 0;
        return;
    }
    int w = 0, h = 0;
    for (const GpuTarget* t : sharedDepthUsers_) {
        w = std::max(w, t->width);
        h = std::max(h, t->height);
    }
    // The buffer only shrinks here; growing is left to AttachDepth. With users of 1920 x 1080 and
    // 1280 x 720, losing the first reduces it to 1280 x 720, while losing the second changes
    // nothing.
    if (w >= sharedDepthW_ && h >= sharedDepthH_) return;
    sharedDepthW_ = w;
    sharedDepthH_ = h;
    glBindRenderbuffer(GL_RENDERBUFFER, sharedDepth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h);
    // New storage holds nothing defined: clear it through any framebuffer it is attached to.
    const GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
    // A clear obeys the scissor rectangle and the depth mask, so both are opened up to reach the
    // whole buffer.
    glDisable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GlTarget*>(sharedDepthUsers_.front())->fbo);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    if (scissor) glEnable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_FRAMEBUFFER, boundFbo_);
    // Makes the next draws run their depth test again instead of relying on a clear made before
    // the storage was replaced.
    depthCleared_ = false;
}

GlDevice::GlDevice() {
    // The new generation has to be in place before the first CreateTexture below, which stamps it
    // on the texture. It also tells each Texture that its device copy is out of date.
    BumpDeviceGeneration();
    liveGeneration = DeviceGeneration();
    liveDevice = this;
    liveBoundFbo = &boundFbo_;
    liveBoundTarget = &boundTarget_;
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ibo_);
    // The vertex array records the index buffer binding and, through the pointers below, the
    // vertex buffer each attribute reads from. Draw therefore needs only to bind the array.
    // Locations 0, 1 and 2 match the names CreateProgram binds.
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, position)));
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, uv)));
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, color)));
    const uint8_t white[4] = {255, 255, 255, 255};
    white_ = CreateTexture(1, 1, white, FilterMode::Point);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    software_ = renderer && (std::strstr(renderer, "llvmpipe") || std::strstr(renderer, "softpipe"));
    GLint maxSide = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSide);
    // Takes the smaller of the driver's limit and the engine's own. If the query yields nothing,
    // the member keeps its initial value.
    if (maxSide > 0) maxTextureSize_ = std::min<int>(maxSide, Texture::kMaxImageSide);
}

// Frees what the device owns while its generation still counts as live, then clears the globals so
// that objects which outlast it make no GL calls.
GlDevice::~GlDevice() {
    if (liveDevice == this) liveDevice = nullptr;
    for (PendingRead& r : reads_) {
        glDeleteSync(static_cast<GLsync>(r.fence));
        glDeleteBuffers(1, &r.buffer);
    }
    for (PendingRead& r : spareReads_) glDeleteBuffers(1, &r.buffer);
    // Must come before liveGeneration is zeroed, as the texture's destructor deletes its GL name
    // only while the generation is alive.
    white_.reset();
    if (sharedDepth_) glDeleteRenderbuffers(1, &sharedDepth_);
    glDeleteBuffers(1, &vbo_);
    glDeleteBuffers(1, &ibo_);
    glDeleteVertexArrays(1, &vao_);
    liveGeneration = 0;
    liveBoundFbo = nullptr;
    liveBoundTarget = nullptr;
    // A second step of the generation, so that a texture comparing numbers later sees that its
    // handle belongs to a device that is gone.
    BumpDeviceGeneration();
}

std::shared_ptr<GpuTexture> GlDevice::CreateTexture(int w, int h, const uint8_t* rgba, FilterMode f) {
    auto t = std::make_shared<GlTexture>();
    t->generation = liveGeneration;
    glGenTextures(1, &t->id);
    UpdateTexture(*t, w, h, rgba, f);
    return t;
}

// Replaces the storage as well as the contents, so the size may change from one call to the next.
// A null `rgba` allocates without defining the pixels, which CreateTarget uses before its clear.
void GlDevice::UpdateTexture(GpuTexture& tex, int w, int h, const uint8_t* rgba, FilterMode f) {
    auto& t = static_cast<GlTexture&>(tex);
    glBindTexture(GL_TEXTURE_2D, t.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    ApplyFilter(f);
    t.width = w;
    t.height = h;
    t.filter = f;
    // The smaller copies still show the old picture, and ApplyFilter has just switched them off.
    // Resetting the flag first is needed, as MakeMipmaps returns at once when it is set.
    if (t.mipmapped) {
        t.mipmapped = false;
        MakeMipmaps(t);
    }
}

void GlDevice::MakeMipmaps(GpuTexture& tex) {
    auto& t = static_cast<GlTexture&>(tex);
    if (t.mipmapped) return;
    // Set even for point-sampled textures that get no copies; otherwise Texture::gpu() would ask
    // again at each use.
    t.mipmapped = true;
    if (t.filter != FilterMode::Bilinear) return;  // point-sampled art stays sharp
    glBindTexture(GL_TEXTURE_2D, t.id);
    glGenerateMipmap(GL_TEXTURE_2D);
    // Blending levels below half size only: the level of detail is lowered by one, and at or under zero
    // the magnification filter (the full picture, bilinear) applies.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    // At quarter size GL would pick level 2, and the bias makes it level 1, the half-size copy. At
    // half size, level 1 becomes 0 and the full picture is used.
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_LOD_BIAS, -1.0f);
}

// Makes the colour texture and framebuffer and clears them to transparent. No depth buffer is made
// yet: `sharedDepth` is just remembered for AttachDepth.
std::shared_ptr<GpuTarget> GlDevice::CreateTarget(int w, int h, bool sharedDepth) {
    w = std::max(w, 1);
    h = std::max(h, 1);
    auto t = std::make_shared<GlTarget>();
    t->generation = liveGeneration;
    t->texture.generation = liveGeneration;
    t->width = w;
    t->height = h;
    glGenTextures(1, &t->texture.id);
    UpdateTexture(t->texture, w, h, nullptr, FilterMode::Bilinear);
    t->sharedDepth = sharedDepth;
    glGenFramebuffers(1, &t->fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, t->fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t->texture.id, 0);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        Log::Error("render image " + std::to_string(w) + "x" + std::to_string(h) + " is incomplete");
    // The new texture has undefined contents, and a scissor left from an earlier viewport would
    // keep the clear from covering all of it.
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    // A software rasteriser keeps what a finished batch of drawing referred to until it reuses that batch's
    // slot, and takes the next free slot in order: a clear still running when the next drawing begins
    // pushes that drawing to a further slot, and the first is then reused every frame while the other keeps
    // its images (a whole 4096 x 2304 screen) until another such overlap. Finishing the clear here keeps
    // every frame in the one slot, which lets go of a replaced image at its next use.
    if (software_) glFinish();
    glBindFramebuffer(GL_FRAMEBUFFER, boundFbo_);
    return t;
}

// Stands for the window's own framebuffer: fbo stays 0, and nothing is created or freed for it.
// The `window` mark makes Draw refuse to attach depth and PresentToWindow skip the copy.
std::shared_ptr<GpuTarget> GlDevice::WindowTarget(int w, int h) {
    auto t = std::make_shared<GlTarget>();
    t->generation = liveGeneration;
    t->width = std::max(w, 1);
    t->height = std::max(h, 1);
    t->window = true;
    return t;
}

// Reading the flag also resets it, so one refusal is reported once.
bool GlDevice::TakeWindowDepthRefused() { return std::exchange(windowDepthRefused_, false); }

// A target has a depth buffer from the first draw that writes depth. Until then every depth test would
// pass (nothing nearer was drawn), and a software rasteriser pays for a bound depth buffer on every
// pixel it touches even with the test off: clears, and no fast path for the tiles it covers.
void GlDevice::AttachDepth(GpuTarget& base) {
    auto& t = static_cast<GlTarget&>(base);
    if (t.depthAttached) return;
    t.depthAttached = true;
    GLuint depth = 0;
    if (t.sharedDepth) {
        // One buffer as large as the largest such target; attachments of mixed sizes draw in their overlap,
        // and growing it re-specifies the storage every attached target sees.
        if (!sharedDepth_) glGenRenderbuffers(1, &sharedDepth_);
        // Each side grows on its own: a buffer of 1920 x 1080 asked to serve a 1000 x 2000 target
        // becomes 1920 x 2000, so targets already attached still fit.
        if (t.width > sharedDepthW_ || t.height > sharedDepthH_) {
            sharedDepthW_ = std::max(t.width, sharedDepthW_);
            sharedDepthH_ = std::max(t.height, sharedDepthH_);
            glBindRenderbuffer(GL_RENDERBUFFER, sharedDepth_);
            glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, sharedDepthW_, sharedDepthH_);
        }
        depth = sharedDepth_;
        // Entered once per target, since depthAttached guards the top of the method. The target's
        // destructor takes it out again.
        sharedDepthUsers_.push_back(&t);
    } else {
        glGenRenderbuffers(1, &t.depth);
        glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, t.width, t.height);
        depth = t.depth;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth);
    // As a clear would have left it: nothing drawn before wrote depth.
    const GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
    // Scissor and depth mask would both limit the clear. The scissor is put back below; the depth
    // mask is left on, and Draw sets it afterwards.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    if (scissor) glEnable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_FRAMEBUFFER, boundFbo_);
}

// Returns null on failure with the reason in `log`: compiler and linker text in `compiler`,
// uniforms the engine cannot set in `refused`.
std::shared_ptr<GpuProgram> GlDevice::CreateProgram(const std::string& vertex, const std::string& fragment,
                                                    ProgramLog& log) {
    GLuint vs = Compile(GL_VERTEX_SHADER, vertex, log.compiler);
    if (!vs) return nullptr;
    GLuint fs = Compile(GL_FRAGMENT_SHADER, fragment, log.compiler);
    if (!fs) {
        glDeleteShader(vs);
        return nullptr;
    }
    GLuint id = glCreateProgram();
    glAttachShader(id, vs);
    glAttachShader(id, fs);
    // Attribute locations take effect at link time, so they must be bound before glLinkProgram.
    // They have to agree with the pointers set up in the constructor.
    glBindAttribLocation(id, 0, "aPosition");
    glBindAttribLocation(id, 1, "aUV");
    glBindAttribLocation(id, 2, "aColor");
    glLinkProgram(id);
    // The program keeps its attached shaders; deleting them now means GL frees them together with
    // the program, whether or not the link worked.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(id, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetProgramiv(id, GL_INFO_LOG_LENGTH, &len);
        std::string msg(static_cast<size_t>(std::max(len, 1)), '\0');
        glGetProgramInfoLog(id, len, nullptr, msg.data());
        log.compiler = std::string("link: ") + msg.c_str();
        glDeleteProgram(id);
        return nullptr;
    }
    auto p = std::make_shared<GlProgram>();
    p->id = id;
    p->generation = liveGeneration;
    if (!ResolveUniforms(id, p->uniforms, log.refused)) return nullptr;  // deletes the program
    return p;
}

// Clips the viewport to the target, so one that lies outside ends up with size 0 and draws
// nothing. The scissor gets the same rectangle because glClear ignores the viewport but obeys the
// scissor.
void GlDevice::SetTarget(GpuTarget& target, const Rect& viewport) {
    auto& t = static_cast<GlTarget&>(target);
    ++stats.targetSwitches;
    // A depth clear covers just the target and viewport it was made in, so moving to another one
    // ends what is known about the depth values.
    if (boundFbo_ != t.fbo || boundViewport_.x != viewport.x || boundViewport_.y != viewport.y ||
        boundViewport_.width != viewport.width || boundViewport_.height != viewport.height)
        depthCleared_ = false;
    boundViewport_ = viewport;
    boundFbo_ = t.fbo;
    boundTarget_ = &t;
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    const Rect r = Intersect(viewport, t.width, t.height);
    GLint x, y, w, h;
    PixelEdges(r, x, y, w, h);
    glViewport(x, y, w, h);
    glScissor(x, y, w, h);
    glEnable(GL_SCISSOR_TEST);
}

// A null `color` leaves the picture alone. GL clears respect the write masks, and earlier draws
// may have turned depth writing off, so the masks are opened first.
void GlDevice::Clear(const Color* color, bool depth) {
    ++stats.clears;
    GLbitfield bits = 0;
    if (color) {
        glClearColor(color->r, color->g, color->b, color->a);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        bits |= GL_COLOR_BUFFER_BIT;
    }
    if (depth) {
        glDepthMask(GL_TRUE);
        bits |= GL_DEPTH_BUFFER_BIT;
        // Until something writes depth, the values in this viewport are the cleared ones, which
        // lets Draw skip the depth test.
        depthCleared_ = true;
    }
    if (bits) glClear(bits);
}

// Sets the uniforms, then blending and depth state, then uploads the geometry and draws it. Values
// of the draw come from `ctx`, others from the material. An empty vertex list returns before it is
// counted in the statistics.
void GlDevice::Draw(GpuProgram& program, const Material& material, const DrawContext& ctx, const Vertex* vertices,
                    size_t vertexCount, const uint32_t* indices, size_t indexCount) {
    auto& p = static_cast<GlProgram&>(program);
    if (!vertexCount) return;
    ++stats.draws;
    glUseProgram(p.id);
    for (const Uniform& u : p.uniforms) {
        switch (u.engine) {
            case EngineUniform::ObjectToWorld:
                glUniformMatrix4fv(u.location, 1, GL_FALSE, &ctx.objectToWorld[0][0]);
                continue;
            case EngineUniform::MatrixV:
                glUniformMatrix4fv(u.location, 1, GL_FALSE, &ctx.view[0][0]);
                continue;
            case EngineUniform::MatrixP:
                glUniformMatrix4fv(u.location, 1, GL_FALSE, &ctx.projection[0][0]);
                continue;
            case EngineUniform::CameraPosition:
                glUniform3fv(u.location, 1, &ctx.cameraPosition[0]);
                continue;
            case EngineUniform::CameraPixelRect:
                glUniform4fv(u.location, 1, &ctx.cameraPixelRect[0]);
                continue;
            case EngineUniform::ScreenParams:
                glUniform4fv(u.location, 1, &ctx.screenParams[0]);
                continue;
            case EngineUniform::PixelOffset:
                glUniform2fv(u.location, 1, &ctx.pixelOffset[0]);
                continue;
            case EngineUniform::MainTex:  // the material's own texture first
            case EngineUniform::None:
                break;
        }
        // Null when the material does not hold this parameter. The cases below then send zeros, or
        // the white texel for a sampler, so that a value left by an earlier material does not show
        // through.
        const Material::Value* v = material.Find(u.property);
        const GLsizei size = u.size;
        switch (u.type) {
            case UniformType::Sampler2D: {
                // The fallback reads as 1 in all four channels, so multiplying by it changes
                // nothing. For the main texture the order is the material's own, then
                // ctx.mainGpuTexture, then ctx.mainTexture.
                GLuint tex = static_cast<GlTexture*>(white_.get())->id;
                auto* own = v ? std::get_if<std::shared_ptr<Texture>>(v) : nullptr;
                GpuTexture* g = nullptr;
                if (own && *own)
                    g = (*own)->gpu();
                else if (u.engine == EngineUniform::MainTex)
                    g = ctx.mainGpuTexture ? ctx.mainGpuTexture : (ctx.mainTexture ? ctx.mainTexture->gpu() : nullptr);
                if (g) tex = static_cast<GlTexture*>(g)->id;
                glActiveTexture(GL_TEXTURE0 + u.unit);
                glBindTexture(GL_TEXTURE_2D, tex);
                glUniform1i(u.location, u.unit);
                break;
            }
            case UniformType::Float: {
                if (auto* f = v ? std::get_if<float>(v) : nullptr)
                    glUniform1f(u.location, *f);
                else if (auto* a = v ? std::get_if<std::vector<float>>(v) : nullptr)
                    glUniform1fv(u.location, size, Padded(a->data(), a->size(), size));
                else
                    glUniform1fv(u.location, size, Zeros(size));
                break;
            }
            case UniformType::Vec2:
                glUniform2fv(u.location, size, Components(v, 2, size));
                break;
            case UniformType::Vec3:
                glUniform3fv(u.location, size, Components(v, 3, size));
                break;
            case UniformType::Vec4: {
                static_assert(sizeof(Color) == 4 * sizeof(float));
                if (auto* c = v ? std::get_if<Color>(v) : nullptr)
                    glUniform4f(u.location, c->r, c->g, c->b, c->a);
                else if (auto* q = v ? std::get_if<Vector4>(v) : nullptr)
                    glUniform4fv(u.location, 1, &(*q)[0]);
                else if (auto* a = v ? std::get_if<std::vector<Color>>(v) : nullptr)
                    glUniform4fv(u.location, size, Padded(a->empty() ? nullptr : &(*a)[0].r, 4 * a->size(), 4 * size));
                else
                    glUniform4fv(u.location, size, Zeros(4 * size));
                break;
            }
            case UniformType::Mat4: {
                if (auto* m = v ? std::get_if<Matrix4>(v) : nullptr)
                    glUniformMatrix4fv(u.location, 1, GL_FALSE, &(*m)[0][0]);
                else if (auto* a = v ? std::get_if<std::vector<Matrix4>>(v) : nullptr)
                    glUniformMatrix4fv(u.location, size, GL_FALSE,
                                       Padded(a->empty() ? nullptr : &(*a)[0][0][0], 16 * a->size(), 16 * size));
                else
                    glUniformMatrix4fv(u.location, size, GL_FALSE, Zeros(16 * size));
                break;
            }
            case UniformType::Int:
                // Material numbers are floats; the cast drops the fraction, so 2.9 is sent as 2.
                // Any other kind of value gives 0.
                glUniform1i(u.location, v && std::get_if<float>(v) ? static_cast<int>(*std::get_if<float>(v)) : 0);
                break;
        }
    }

    if (ctx.blend) {
        glEnable(GL_BLEND);
        // Alpha has its own factors so that the target's alpha builds up as coverage. Drawing 0.5
        // onto an empty target leaves 0.5, where the colour factors would leave 0.25; over an
        // opaque target it stays 1.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    } else {
        glDisable(GL_BLEND);
    }
    if (ctx.depthWrite) {
        if (boundTarget_ && static_cast<GlTarget*>(boundTarget_)->window)
            windowDepthRefused_ = true;  // the caller draws the frame again into a target of its own
        else if (boundTarget_)
            AttachDepth(*boundTarget_);
        // The depth values are no longer uniform after this draw, so later draws have to test
        // against them.
        depthCleared_ = false;
    }
    // On freshly cleared depth each test would pass, so a draw that does not write depth goes
    // without. A draw that writes depth has just reset depthCleared_ and keeps its test.
    if (ctx.depthTest && !(depthCleared_ && !ctx.depthWrite)) {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
    } else {
        glDisable(GL_DEPTH_TEST);
    }
    // Has to come after AttachDepth, which turns the mask on for its own clear.
    glDepthMask(ctx.depthWrite ? GL_TRUE : GL_FALSE);
    glDisable(GL_CULL_FACE);

    glBindVertexArray(vao_);
    const size_t vbytes = vertexCount * sizeof(Vertex);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // Storage is renewed only when the data outgrows it, and starts at 4096 bytes so that small
    // draws do not each reallocate. vboBytes_ holds the allocated size, not the size in use.
    if (vbytes > vboBytes_) {
        vboBytes_ = std::max(vbytes, size_t(4096));
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vboBytes_), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vbytes), vertices);
    if (indices && indexCount) {
        const size_t ibytes = indexCount * sizeof(uint32_t);
        if (ibytes > iboBytes_) {
            iboBytes_ = std::max(ibytes, size_t(1024));
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(iboBytes_), nullptr, GL_STREAM_DRAW);
        }
        glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(ibytes), indices);
        // The null pointer is an offset of 0 into the index buffer that the bound vertex array
        // brings with it.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indexCount), GL_UNSIGNED_INT, nullptr);
    } else {
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertexCount));
    }
}

// Copies colour only and stretches when the sizes differ. Rectangles that round to nothing are
// skipped, though the call has already been counted.
void GlDevice::Copy(GpuTarget& src, const Rect& srcRect, GpuTarget& dst, const Rect& dstRect) {
    auto& s = static_cast<GlTarget&>(src);
    auto& d = static_cast<GlTarget&>(dst);
    ++stats.copies;
    GLint sx, sy, sw, sh, dx, dy, dw, dh;
    PixelEdges(srcRect, sx, sy, sw, sh);
    PixelEdges(dstRect, dx, dy, dw, dh);
    if (sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0) return;
    // A blit obeys the scissor of the bound viewport, which has nothing to do with the destination
    // rectangle.
    glDisable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, s.fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, d.fbo);
    // Equal sizes map pixel to pixel, so nearest gives an exact copy; linear is kept for real
    // scaling.
    const GLenum filter = (sw == dw && sh == dh) ? GL_NEAREST : GL_LINEAR;
    glBlitFramebuffer(sx, sy, sx + sw, sy + sh, dx, dy, dx + dw, dy + dh, GL_COLOR_BUFFER_BIT, filter);
    glBindFramebuffer(GL_FRAMEBUFFER, boundFbo_);
    glEnable(GL_SCISSOR_TEST);
}

// Waits for the drawing to finish and returns the clipped rectangle, so `out` may hold fewer
// pixels than asked for. A rectangle outside the target returns false and leaves `out` untouched.
bool GlDevice::ReadPixels(GpuTarget& src, const Rect& rect, std::vector<uint8_t>& out) {
    auto& s = static_cast<GlTarget&>(src);
    GLint x, y, w, h;
    PixelEdges(Intersect(rect, s.width, s.height), x, y, w, h);
    if (w <= 0 || h <= 0) return false;
    out.resize(static_cast<size_t>(w) * h * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, s.fbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, w, h, GL_RGBA, GL_UNSIGNED_BYTE, out.data());
    glBindFramebuffer(GL_FRAMEBUFFER, boundFbo_);
    return glGetError() == GL_NO_ERROR;
}

// Starts a read that TakeRead collects later, oldest first. The size stored is the clipped one,
// and TakeRead passes it on.
bool GlDevice::QueueRead(GpuTarget& src, const Rect& rect) {
    auto& s = static_cast<GlTarget&>(src);
    GLint x, y, w, h;
    PixelEdges(Intersect(rect, s.width, s.height), x, y, w, h);
    if (w <= 0 || h <= 0) return false;
    PendingRead read;
    if (!spareReads_.empty()) {
        read = spareReads_.back();
        spareReads_.pop_back();
    } else {
        glGenBuffers(1, &read.buffer);
    }
    const GLsizeiptr bytes = static_cast<GLsizeiptr>(w) * h * 4;
    glBindBuffer(GL_PIXEL_PACK_BUFFER, read.buffer);
    // A spare buffer of the same size keeps its storage, so steady reads of one screen do not
    // allocate each frame.
    if (read.width != w || read.height != h) glBufferData(GL_PIXEL_PACK_BUFFER, bytes, nullptr, GL_STREAM_READ);
    read.width = w;
    read.height = h;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, s.fbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // Into the bound buffer: the call returns at once, the copy runs behind the frames that follow.
    glReadPixels(x, y, w, h, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // With a pack buffer still bound, ReadPixels would have its memory address taken for an offset
    // into that buffer.
    glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, boundFbo_);
    // Placed after the read, so the fence signals once the copy is complete. The flush sends it on
    // its way to the GPU without waiting.
    read.fence = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    glFlush();
    if (glGetError() != GL_NO_ERROR || !read.fence) {
        if (read.fence) glDeleteSync(static_cast<GLsync>(read.fence));
        read.fence = nullptr;
        // The buffer goes back to the spares even on failure, so it is reused or freed with the
        // device.
        spareReads_.push_back(read);
        return false;
    }
    reads_.push_back(read);
    return true;
}

// Hands the oldest queued picture to `use`, blocking until it is ready. The pixels are mapped
// memory, valid only during the call, so `use` must copy what it wants to keep. False means
// nothing was queued or the read failed.
bool GlDevice::TakeRead(const ReadUse& use) {
    if (reads_.empty()) return false;
    PendingRead read = reads_.front();
    reads_.pop_front();
    const auto fence = static_cast<GLsync>(read.fence);
    GLenum waited = GL_TIMEOUT_EXPIRED;
    while (waited == GL_TIMEOUT_EXPIRED) waited = glClientWaitSync(fence, GL_SYNC_FLUSH_COMMANDS_BIT, 100'000'000);
    glDeleteSync(fence);
    read.fence = nullptr;
    bool ok = waited != GL_WAIT_FAILED;
    glBindBuffer(GL_PIXEL_PACK_BUFFER, read.buffer);
    const GLsizeiptr bytes = static_cast<GLsizeiptr>(read.width) * read.height * 4;
    const void* pixels = ok ? glMapBufferRange(GL_PIXEL_PACK_BUFFER, 0, bytes, GL_MAP_READ_BIT) : nullptr;
    if (pixels) {
        // An empty `use` discards the picture but still frees its place in the queue.
        if (use) use(static_cast<const uint8_t*>(pixels), read.width, read.height);
        glUnmapBuffer(GL_PIXEL_PACK_BUFFER);
    }
    glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
    spareReads_.push_back(read);
    return ok && pixels;
}

// Scales the screen to fit the window with its proportions kept, and centres it. A window target
// was drawn directly, so there is nothing to copy.
void GlDevice::PresentToWindow(GpuTarget& screen, int windowWidth, int windowHeight) {
    auto& s = static_cast<GlTarget&>(screen);
    if (s.window) {
        if (software_) glFinish();  // as below: the swap must not overtake the frame's last draws
        return;
    }
    if (windowWidth <= 0 || windowHeight <= 0) return;
    // The smaller ratio wins: 1920 x 1080 in a 1280 x 1024 window gives 2/3, so 1280 x 720 placed
    // at y = (1024 - 720) / 2 = 152, with bars above and below.
    const float scale = std::min(static_cast<float>(windowWidth) / s.width, static_cast<float>(windowHeight) / s.height);
    const int w = std::max(1, static_cast<int>(std::lround(s.width * scale)));
    const int h = std::max(1, static_cast<int>(std::lround(s.height * scale)));
    const int x = (windowWidth - w) / 2, y = (windowHeight - h) / 2;
    glDisable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glViewport(0, 0, windowWidth, windowHeight);
    // Only the bars beside a letterboxed screen need clearing; the blit covers the rest.
    if (w != windowWidth || h != windowHeight) {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, s.fbo);
    glBlitFramebuffer(0, 0, s.width, s.height, x, y, x + w, y + h, GL_COLOR_BUFFER_BIT,
                      (w == s.width && h == s.height) ? GL_NEAREST : GL_LINEAR);
    // The window's framebuffer is bound now and no target is; the next frame must call SetTarget
    // before it draws, which also turns the scissor back on.
    boundFbo_ = 0;
    boundTarget_ = nullptr;
    depthCleared_ = false;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // Mesa's software rasteriser can lose the next frame's first draws if the swap overtakes this blit
    // (seen on llvmpipe through EGL); finishing first costs nothing there, as there is no GPU to overlap.
    if (software_) glFinish();
}

// With reads queued, the oldest one's fence already holds the frames back: the caller takes it (and waits
// for it) before it queues more than a few, so nothing piles up and the next frame need not wait.
void GlDevice::EndFrameWithoutWindow() {
    // With no read pending there is no fence to wait on, so glFinish is what keeps the CPU from
    // running ahead of the drawing.
    if (reads_.empty())
        glFinish();
    else
        glFlush();
}

}  // namespace platform
