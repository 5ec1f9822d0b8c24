#include "platform/content/SceneLoader.h"

#include <yaml-cpp/yaml.h>

#include "platform/content/YamlFile.h"
#include "platform/reflect/Fields.h"
#include "platform/reflect/Registry.h"

namespace platform::content {
namespace {

// The transform as content writes it: Euler degrees rather than a quaternion.
struct TransformSpec {
    Vector3 position{0, 0, 0};
    Vector3 rotation{0, 0, 0};
    Vector3 scale{1, 1, 1};
    static const FieldTable& Fields() {
        static const FieldTable table("transform", {
            {"position", &TransformSpec::position},
            {"rotation", &TransformSpec::rotation},
            {"scale", &TransformSpec::scale},
        });
        return table;
    }
};

const FieldTable& RectFields() {
    static const FieldTable table("rect", {
        {"anchorMin", &RectTransform::anchorMin},
        {"anchorMax", &RectTransform::anchorMax},
        {"pivot", &RectTransform::pivot},
        {"anchoredPosition", &RectTransform::anchoredPosition},
        {"sizeDelta", &RectTransform::sizeDelta},
    });
    return table;
}

std::string Shown(const YAML::Node& n) {
    if (n.IsScalar()) return "\"" + (n.Scalar().size() > 40 ? n.Scalar().substr(0, 37) + "..." : n.Scalar()) + "\"";
    if (n.IsSequence()) return "a list";
    if (n.IsMap()) return "a mapping";
    return "nothing";
}

class Builder {
public:
    Builder(Scene& scene, LoadContext& ctx) : scene_(scene), ctx_(ctx) {}

    void Objects(const YAML::Node& list, Object* parent, const std::string& where) {
        if (list.IsNull()) return;
        if (!list.IsSequence()) {
            ctx_.Error(list, where, "expected a list of objects, got " + Shown(list));
            return;
        }
        if (depth_ >= LoadContext::kMaxDepth) {
            ctx_.Error(list, where, "expected at most " + std::to_string(LoadContext::kMaxDepth) +
                                        " levels of children");
            return;
        }
        ++depth_;
        for (size_t i = 0; i < list.size(); ++i) One(list[i], parent, where + "[" + std::to_string(i) + "]");
        --depth_;
    }

private:
    void One(const YAML::Node& node, Object* parent, const std::string& where) {
        if (!node.IsMap()) {
            ctx_.Error(node, where, "expected an object (a mapping with name, transform, components, children), got " +
                                        Shown(node));
            return;
        }
        std::string name = "Object";
        const YAML::Node nameNode = node["name"];
        if (!nameNode)
            ctx_.Error(node, where + ".name", "expected a name for the object");
        else if (nameNode.IsScalar() && !nameNode.Scalar().empty())
            name = nameNode.Scalar();
        else
            ctx_.Error(nameNode, where + ".name", "expected a name, got " + Shown(nameNode));

        Object* obj = scene_.CreateObject(name, parent);
        // Until the scene is live this is only a flag; callbacks come when the scene starts.
        for (auto it = node.begin(); it != node.end(); ++it) {
            const YAML::Node key = it->first;
            const YAML::Node value = it->second;
            const std::string k = key.IsScalar() ? key.Scalar() : std::string();
            const std::string path = name + "." + k;
            if (k == "name") {
            } else if (k == "active") {
                bool active = true;
                if (TypeOf<bool>().Load(value, &active, ctx_, path)) obj->SetActive(active);
            } else if (k == "transform") {
                TransformSpec spec;
                TypeOf<TransformSpec>().Load(value, &spec, ctx_, path);
                obj->transform.localPosition = spec.position;
                obj->transform.SetLocalEulerAngles(spec.rotation);
                obj->transform.localScale = spec.scale;
            } else if (k == "rect") {
                RectTransform rect;
                if (value.IsMap() || value.IsNull()) {
                    RectFields().Load(value, &rect, ctx_, path);
                    obj->rect = rect;
                } else {
                    ctx_.Error(value, path, "expected a rect mapping (anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta), got " +
                                                Shown(value));
                }
            } else if (k == "components") {
                Components(value, *obj, name);
            } else if (k == "children") {
                Objects(value, obj, name + ".children");
            } else {
                ctx_.Error(key, path,
                           "expected one of name, active, transform, rect, components, children, got " + Shown(key));
            }
        }
    }

    void Components(const YAML::Node& list, Object& obj, const std::string& where) {
        if (list.IsNull()) return;
        if (!list.IsSequence()) {
            ctx_.Error(list, where + ".components", "expected a list of components (- TypeName: {fields}), got " +
                                                        Shown(list));
            return;
        }
        for (size_t i = 0; i < list.size(); ++i) {
            const YAML::Node entry = list[i];
            const std::string at = where + ".components[" + std::to_string(i) + "]";
            if (entry.IsScalar()) {  // "- FolioCore" with no fields
                Component(entry, YAML::Node(), obj, at);
                continue;
            }
            if (!entry.IsMap() || entry.size() != 1) {
                ctx_.Error(entry, at, "expected a component as a single-key mapping (- TypeName: {fields}), got " +
                                          Shown(entry));
                continue;
            }
            auto kv = entry.begin();
            Component(kv->first, kv->second, obj, at);
        }
    }

    void Component(const YAML::Node& typeKey, const YAML::Node& fields, Object& obj, const std::string& at) {
        const std::string typeName = typeKey.IsScalar() ? typeKey.Scalar() : std::string();
        const ComponentType* type = typeKey.IsScalar() ? ComponentRegistry::Find(typeName) : nullptr;
        if (!type) {
            ctx_.Error(typeKey, at, "expected a known component type, got unknown component " + Shown(typeKey));
            return;
        }
        std::unique_ptr<platform::Component> c = type->Create();
        // yaml-cpp nodes are handles: assigning one would overwrite the document, so the mapping without
        // `enabled` is built as a separate node (keys and values shared, so their marks stay).
        YAML::Node rest(YAML::NodeType::Map);
        bool hasEnabled = false;
        if (fields.IsMap()) {
            if (const YAML::Node enabled = fields["enabled"]) {
                hasEnabled = true;
                bool on = true;
                if (TypeOf<bool>().Load(enabled, &on, ctx_, typeName + ".enabled")) c->SetEnabled(on);
                for (auto it = fields.begin(); it != fields.end(); ++it)
                    if (!(it->first.IsScalar() && it->first.Scalar() == "enabled")) rest.force_insert(it->first, it->second);
            }
        }
        const YAML::Node& values = hasEnabled ? rest : fields;
        type->fields().Load(values, type->Self(c.get()), ctx_, typeName);
        obj.AddComponent(std::move(c));
    }

    Scene& scene_;
    LoadContext& ctx_;
    int depth_ = 0;
};

std::unique_ptr<Scene> FromDocument(const std::optional<YAML::Node>& doc, const std::string& sceneName,
                                    LoadContext& ctx, std::vector<ContentError>& errors) {
    auto scene = std::make_unique<Scene>(sceneName);
    if (doc) LoadObjects(*doc, *scene, ctx);
    for (auto& e : ctx.errors) errors.push_back(std::move(e));
    return scene;
}

}  // namespace

void LoadObjects(const YAML::Node& doc, Scene& scene, LoadContext& ctx) {
    try {
        if (doc.IsNull()) return;  // an empty file is an empty scene
        if (!doc.IsMap()) {
            ctx.Error(doc, "", "expected a mapping with an objects: list, got " + Shown(doc));
            return;
        }
        for (auto it = doc.begin(); it != doc.end(); ++it)
            if (!(it->first.IsScalar() && it->first.Scalar() == "objects"))
                ctx.Error(it->first, it->first.IsScalar() ? it->first.Scalar() : "", "expected objects:, got an unknown key " + Shown(it->first));
        Builder(scene, ctx).Objects(doc["objects"], nullptr, "objects");
        ctx.ResolveReferences([&scene](const std::string& path) { return scene.FindPath(path); });
    } catch (const YAML::Exception& e) {
        ctx.ErrorAt(e.mark.line + 1, e.mark.column + 1, "", "expected well-formed content: " + e.msg);
    }
}

std::unique_ptr<Scene> LoadSceneFile(const std::filesystem::path& file, const std::string& sceneName,
                                     const std::filesystem::path& comicRoot, std::vector<ContentError>& errors) {
    LoadContext ctx;
    ctx.file = DisplayName(file, comicRoot);
    ctx.comicRoot = comicRoot;
    return FromDocument(ReadYamlFile(file, ctx), sceneName, ctx, errors);
}

std::unique_ptr<Scene> LoadSceneText(const std::string& text, const std::string& displayName,
                                     const std::string& sceneName, const std::filesystem::path& comicRoot,
                                     std::vector<ContentError>& errors) {
    LoadContext ctx;
    ctx.file = displayName;
    ctx.comicRoot = comicRoot;
    return FromDocument(ParseYaml(text, ctx), sceneName, ctx, errors);
}

}  // namespace platform::content
