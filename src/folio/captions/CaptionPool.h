#pragma once
// Pooled balloon objects: made once when a comic scene starts, lent to captions as they appear and taken
// back as they disappear, so no balloon is created or destroyed while the reader steps through a page.
//
// CaptionPooler is a shared content asset (a YAML file, e.g. poolers/captions.yaml) that outlives scenes:
//
//   quantityToPool: 8
//   prefabToPool: templates/balloon.yaml
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Ref.h"
#include "platform/reflect/Fields.h"

namespace platform {
class Scene;
}

namespace Inkwell::Folio {

// A template's file, `templates/balloon.yaml`: an asset that the comic's templates must know by its stem.
// The path stays as written even when the file is missing, so what the reader logs can name it.
struct TemplateFile : platform::Asset {};

// One pooled object and where it rests while idle.
class PoolElement : public platform::Tracked {
public:
    static inline const std::string kIdleName = "UiTextPoolElement";

    // `elementPrefab` names a template (templates/<name>.yaml, or a template root's name).
    PoolElement(std::string elementPrefab, platform::Ref<platform::Object> root)
        : elementPrefab(std::move(elementPrefab)), root(std::move(root)) {}

    std::string elementPrefab;
    platform::Ref<platform::Object> root;

    platform::Object* _elementObject() const { return object_.get(); }
    // Stores the object and makes the element idle.
    void SetElementObject(platform::Object* object);

    // A fresh copy of the template, idle under the root. Without the template the element stays empty.
    void InitializeElement();
    // Its object exists, rests under the pool root and is switched off.
    bool IsElementAvailable() const;
    // Back under the root at the world origin, unturned, renamed and switched off.
    void DeactivateElement();
    // Destroys the object at once (if it still exists).
    void Unload();

private:
    platform::Ref<platform::Object> object_;
};

class Pool {
public:
    Pool(std::string prefab, platform::Ref<platform::Object> poolRootTransform, int initialQuantity)
        : initialQuantity(initialQuantity), prefab(std::move(prefab)), poolRoot(std::move(poolRootTransform)) {}

    int initialQuantity = 0;
    std::string prefab;
    platform::Ref<platform::Object> poolRoot;
    // Every element ever made for this pool, in order of creation.
    std::vector<std::unique_ptr<PoolElement>> poolElements;

    void InitializePool();
    PoolElement* AddToPool();
    std::unique_ptr<PoolElement> CreateElement() const;
    // The first idle element in list order, else a new one: the pool grows on demand. Null only when the
    // template cannot be copied (it is missing), so a broken pool never grows.
    PoolElement* RetrieveFirstAvailable();
    void UnloadPool();
};

struct CaptionPooler {
    static inline const std::string kRootName = "CaptionPoolerRoot";
    static constexpr int kMaxQuantity = 1000;

    // Content.
    int quantityToPool = 8;
    TemplateFile prefabToPool;
    // State, kept across scenes: a root of an unloaded scene reads as missing.
    std::unique_ptr<Pool> pool;
    platform::Ref<platform::Object> poolRoot;

    // Unloads any pool left over, then loads a fresh one in `scene`.
    void InitPoolForScene(platform::Scene& scene);
    void LoadPool(platform::Scene& scene);
    void UnloadPool();
    // Null while no pool is loaded or the template is missing.
    PoolElement* FetchFromPool();

    // The template's name as Templates knows it (the file stem of prefabToPool).
    std::string prefabName() const;

    static const platform::FieldTable& Fields();

    // The one pooler of a file, shared by every scene that names it. Loaded on first use; its content
    // errors are kept and handed to every later load, so `folio validate` sees them for each scene.
    static std::shared_ptr<CaptionPooler> Shared(const std::filesystem::path& file,
                                                 const std::filesystem::path& comicRoot,
                                                 std::vector<platform::ContentError>& errors);
    // Forgets every shared pooler (tests; a comic opened afresh).
    static void ClearShared();
};

}  // namespace Inkwell::Folio

namespace platform {
template <>
const TypeInfo& TypeOf<Inkwell::Folio::TemplateFile>();
// A content field naming a pooler file: `pooler: poolers/captions.yaml`.
template <>
const TypeInfo& TypeOf<std::shared_ptr<Inkwell::Folio::CaptionPooler>>();
}  // namespace platform
