/*
 * Keeps a stock of balloon objects copied from one template, so captions can borrow and return
 * them instead of building their own. A pooler holds the settings and one pool; the pool owns its
 * elements, and each element wraps one scene object. No flag says that an element is lent: it is
 * free while its object lies inactive under the pool root. InitPoolForScene or LoadPool has to run
 * before FetchFromPool can give out anything. Poolers are shared per settings file, and the
 * content types at the end turn file paths into templates and shared poolers.
 */
#include "folio/captions/CaptionPool.h"

#include <map>
#include <nlohmann/json.hpp>

#include "platform/content/Comic.h"
#include "platform/content/Templates.h"
#include "platform/base/InsideFolder.h"
#include "platform/reflect/NearestName.h"
#include "platform/content/YamlFile.h"
#include "platform/core/Scene.h"
#include "platform/reflect/IntRange.h"
#include "platform/base/Log.h"
#include "platform/reflect/Instantiate.h"

namespace Inkwell::Folio {

using platform::Object;

// ---- PoolElement -----------------------------------------------------------------------------------

void PoolElement::SetElementObject(Object* object) {
    object_.reset(object);
    // A fresh copy goes straight into the idle state, which is what makes it count as available.
    DeactivateElement();
}

void PoolElement::InitializeElement() {
    const Object* prefab = platform::Templates::Find(elementPrefab);
    Object* parent = root.get();
    // Without a template or a root the element stays empty; AddToPool recognises that by the null
    // object and drops the element.
    if (!prefab || !parent) {
        object_.reset();
        return;
    }
    SetElementObject(platform::Instantiate(*prefab, parent, parent->scene()));
}

bool PoolElement::IsElementAvailable() const {
    const Object* o = object_.get();
    // Both tests matter: a borrower normally moves the balloon away from the root, but one that
    // finds no parent for it leaves it there, and then only its active state shows that it is
    // taken.
    return o && o->parent() && o->parent() == root.get() && !o->activeInHierarchy();
}

void PoolElement::DeactivateElement() {
    Object* o = object_.get();
    if (!o) return;
    // Going back under the root is part of becoming available again. With the root gone the object
    // is still reset and switched off, but it no longer passes IsElementAvailable.
    if (Object* r = root.get()) o->SetParent(r, true);
    o->transform.SetPosition({0, 0, 0});
    o->transform.SetRotation(platform::Quaternion(1, 0, 0, 0));
    o->name = kIdleName;
    o->SetActive(false);
}

void PoolElement::Unload() {
    // Destroys the object wherever it hangs, so a balloon still lent to a caption goes too.
    if (Object* o = object_.get()) platform::DestroyImmediate(o);
    object_.reset();
}

// ---- Pool --------------------------------------------------------------------------------------------

void Pool::InitializePool() {
    // A quantity of 0 makes nothing in advance; the pool then fills on demand.
    for (int i = 0; i < initialQuantity; ++i) AddToPool();
}

std::unique_ptr<PoolElement> Pool::CreateElement() const {
    auto element = std::make_unique<PoolElement>(prefab, poolRoot);
    element->InitializeElement();
    return element;
}

PoolElement* Pool::AddToPool() {
    std::unique_ptr<PoolElement> element = CreateElement();
    // A missing template makes only empty elements; keeping them would grow the list every frame.
    if (!element->_elementObject()) return nullptr;
    // The list holds pointers to separately allocated elements, so its growth never moves an
    // element that a borrower still refers to.
    poolElements.push_back(std::move(element));
    return poolElements.back().get();
}

// Fetching does not reserve: until the caller activates or reparents the object, a second call
// returns the same element. With two copies both in use, a third request adds a third copy, which
// stays in the pool until it is unloaded. Null means that no copy could be made.
PoolElement* Pool::RetrieveFirstAvailable() {
    for (auto& e : poolElements)
        if (e->IsElementAvailable()) return e.get();
    return AddToPool();
}

void Pool::UnloadPool() {
    for (auto& e : poolElements) e->Unload();
    // Element pointers handed out earlier are invalid from here on.
    poolElements.clear();
}

// ---- CaptionPooler -----------------------------------------------------------------------------------

const platform::FieldTable& CaptionPooler::Fields() {
    static const platform::FieldTable table("CaptionPooler", {
        platform::InRange({"quantityToPool", &CaptionPooler::quantityToPool}, 0, kMaxQuantity),
        {"prefabToPool", &CaptionPooler::prefabToPool},
    });
    return table;
}

std::string CaptionPooler::prefabName() const {
    // Templates are looked up by bare name: "templates/Balloon.yaml" becomes "Balloon".
    return prefabToPool.empty() ? std::string() : std::filesystem::path(prefabToPool.path).stem().string();
}

void CaptionPooler::InitPoolForScene(platform::Scene& scene) {
    // A shared pooler can still hold the pool of an earlier call; its objects are destroyed before
    // LoadPool replaces it.
    if (pool) UnloadPool();
    LoadPool(scene);
}

void CaptionPooler::LoadPool(platform::Scene& scene) {
    // A root that is still alive is kept. Otherwise an object of that name in the scene is adopted
    // before a new one is created, so repeated loads do not pile up roots.
    if (!poolRoot) {
        Object* root = scene.FindNamed(kRootName);
        poolRoot.reset(root ? root : scene.CreateObject(kRootName));
    }
    // The pool is made even when the template is missing: the error is logged here once per load,
    // and each later fetch simply returns null.
    pool = std::make_unique<Pool>(prefabName(), poolRoot, quantityToPool);
    if (prefabToPool.empty())
        platform::Log::Error("caption pool: the pooler names no balloon template (prefabToPool); captions are drawn "
                             "without balloons");
    else if (!platform::Templates::Find(pool->prefab))
        platform::Log::Error("caption pool: no balloon template \"" + prefabToPool.path +
                             "\"; captions are drawn without balloons");
    pool->InitializePool();
}

void CaptionPooler::UnloadPool() {
    // The emptied pool object remains, so a later fetch would start filling it again.
    if (pool) pool->UnloadPool();
}

PoolElement* CaptionPooler::FetchFromPool() { return pool ? pool->RetrieveFirstAvailable() : nullptr; }

namespace {

struct SharedEntry {
    std::shared_ptr<CaptionPooler> pooler;
    // Kept beside the pooler because the file is read only once, while each reference to it has to
    // report the same errors.
    std::vector<platform::ContentError> errors;
};
std::map<std::filesystem::path, SharedEntry>& SharedPoolers() {
    static std::map<std::filesystem::path, SharedEntry> poolers;
    return poolers;
}

}  // namespace

// The path is the key exactly as given, so callers should pass one spelling per file. Later calls
// get the cached pooler without reading the file again, until ClearShared.
std::shared_ptr<CaptionPooler> CaptionPooler::Shared(const std::filesystem::path& file,
                                                     const std::filesystem::path& comicRoot,
                                                     std::vector<platform::ContentError>& errors) {
    auto& poolers = SharedPoolers();
    auto it = poolers.find(file);
    if (it == poolers.end()) {
        SharedEntry entry;
        // Made before the file is read: an unreadable or malformed file still yields a pooler with
        // default settings, next to its errors. An empty document gives the defaults without an
        // error.
        entry.pooler = std::make_shared<CaptionPooler>();
        platform::LoadContext ctx;
        ctx.file = platform::content::DisplayName(file, comicRoot);
        ctx.comicRoot = comicRoot;
        if (auto doc = platform::content::ReadYamlFile(file, ctx)) {
            if (doc->IsMap())
                Fields().Load(*doc, entry.pooler.get(), ctx, "CaptionPooler");
            else if (!doc->IsNull())
                ctx.Error(*doc, "CaptionPooler", "expected a mapping of pooler settings");
        }
        entry.errors = std::move(ctx.errors);
        it = poolers.emplace(file, std::move(entry)).first;
    }
    errors.insert(errors.end(), it->second.errors.begin(), it->second.errors.end());
    return it->second.pooler;
}

// Poolers that someone still holds live on; the next Shared call for their file reads it anew and
// makes a separate one.
void CaptionPooler::ClearShared() { SharedPoolers().clear(); }

namespace {

// The comic's templates as files, for suggestions.
std::vector<std::string> TemplateFiles() {
    std::vector<std::string> out;
    for (const std::string& name : platform::Templates::Names()) out.push_back("templates/" + name + ".yaml");
    return out;
}

class TemplateFileType final : public platform::TypeInfo {
public:
    std::string Describe() const override { return "the path of a template file (templates/NAME.yaml)"; }
    bool Load(const platform::ContentNode& node, void* value, platform::LoadContext& ctx,
              const platform::FieldPath& field) const override {
        auto& out = *static_cast<TemplateFile*>(value);
        // Templates are known once a comic is open; a scene or pooler read on its own (tests) has none.
        const bool known = platform::Comic::isOpen();
        if (node.IsScalar() && !node.Scalar().empty() &&
            platform::ResolveInsideFolder(ctx.comicRoot, std::string(node.Scalar())).kind ==
                platform::FolderFile::Problem::Missing) {
            out = {};
            // The written path is kept although nothing is there, and the load counts as done, so
            // the one error with its suggestion is all that is reported here.
            out.path = node.Scalar();
            ctx.Error(node, field, "expected a template file of the comic, but \"" + out.path + "\" is missing" +
                                       (known ? platform::DidYouMean(out.path, TemplateFiles()) : std::string()));
            return true;
        }
        platform::Asset asset;
        if (!platform::TypeOf<platform::Asset>().Load(node, &asset, ctx, field)) return false;
        static_cast<platform::Asset&>(out) = asset;
        // The file exists but its stem names no template. The value stays set and only the error
        // is added.
        if (known && !out.empty() && !platform::Templates::Find(std::filesystem::path(out.path).stem().string()))
            ctx.Error(node, field, "expected a template file of the comic (templates/NAME.yaml), got \"" + out.path +
                                       "\", which is no template" + platform::DidYouMean(out.path, TemplateFiles()));
        return true;
    }
    nlohmann::json ToJson(const void* value) const override {
        const auto& a = *static_cast<const TemplateFile*>(value);
        return a.empty() ? nlohmann::json(nullptr) : nlohmann::json(a.path);
    }
};

class PoolerRefType final : public platform::TypeInfo {
public:
    std::string Describe() const override { return "the path of a caption pooler file"; }
    bool Load(const platform::ContentNode& node, void* value, platform::LoadContext& ctx,
              const platform::FieldPath& field) const override {
        platform::Asset asset;
        if (!platform::TypeOf<platform::Asset>().Load(node, &asset, ctx, field)) return false;
        auto& out = *static_cast<std::shared_ptr<CaptionPooler>*>(value);
        if (asset.empty()) {
            out.reset();
            return true;
        }
        std::error_code ec;
        // Different spellings of one path, such as "a/../b.yaml" and "b.yaml", must reach the same
        // shared pooler. If the path cannot be canonicalised, the resolved one serves as the key.
        const std::filesystem::path file = std::filesystem::weakly_canonical(asset.resolved, ec);
        out = CaptionPooler::Shared(ec ? asset.resolved : file, ctx.comicRoot, ctx.errors);
        return true;
    }
    nlohmann::json ToJson(const void* value) const override {
        const auto& p = *static_cast<const std::shared_ptr<CaptionPooler>*>(value);
        if (!p) return nullptr;
        nlohmann::json j = CaptionPooler::Fields().ToJson(p.get());
        // The live count of copies, lent ones included, added to the settings; it is no field and
        // is not read back.
        j["pooled"] = p->pool ? p->pool->poolElements.size() : 0;
        return j;
    }
};

}  // namespace

}  // namespace Inkwell::Folio

namespace platform {
template <>
const TypeInfo& TypeOf<Inkwell::Folio::TemplateFile>() {
    static const Inkwell::Folio::TemplateFileType type;
    return type;
}
template <>
const TypeInfo& TypeOf<std::shared_ptr<Inkwell::Folio::CaptionPooler>>() {
    static const Inkwell::Folio::PoolerRefType type;
    return type;
}
}  // namespace platform
