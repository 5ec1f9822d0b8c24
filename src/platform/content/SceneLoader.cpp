#include "platform/content/SceneLoader.h"

#include "platform/content/YamlFile.h"
#include "platform/reflect/ContentMarks.h"
#include "platform/reflect/Fields.h"
#include "platform/reflect/NearestName.h"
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

class Builder {
public:
    Builder(Scene& scene, LoadContext& ctx) : scene_(scene), ctx_(ctx) {}

    void Objects(const ContentNode& list, Object* parent, const FieldPath& where) {
        if (list.IsNull()) return;
        if (!list.IsSequence()) {
            ctx_.Error(list, where, "expected a list of objects, got " + ShownInError(list));
            return;
        }
        if (depth_ >= LoadContext::kMaxDepth) {
            ctx_.Error(list, where, "expected at most " + std::to_string(LoadContext::kMaxDepth) +
                                        " levels of children");
            return;
        }
        ++depth_;
        for (size_t i = 0; i < list.size(); ++i) One(list[i], parent, FieldPath(where, i));
        --depth_;
    }

private:
    void One(const ContentNode& node, Object* parent, const FieldPath& where) {
        if (!node.IsMap()) {
            ctx_.Error(node, where, "expected an object (a mapping with name, transform, components, children), got " +
                                        ShownInError(node));
            return;
        }
        std::string name = "Object";
        const ContentNode* nameNode = node.Find("name");
        if (!nameNode)
            ctx_.Error(node, FieldPath(where, "name"), "expected a name for the object");
        else if (nameNode->IsScalar() && !nameNode->Scalar().empty())
            name = nameNode->Scalar();
        else
            ctx_.Error(*nameNode, FieldPath(where, "name"), "expected a name, got " + ShownInError(*nameNode));
        const FieldPath named(name);

        Object* obj = scene_.CreateObject(name, parent);
        if (ctx_.marks) ctx_.marks->AddObject(*obj, ctx_.file, node);
        // Until the scene is live this is only a flag; callbacks come when the scene starts.
        for (const auto [key, value] : node) {
            const std::string_view k = key.Scalar();
            const FieldPath path(named, k);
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
                    RectTransform::Fields().Load(value, &rect, ctx_, path);
                    for (const char* output : {"rect", "screenRect"})
                        if (const ContentNode* n = value.Find(output))
                            ctx_.Error(*n, FieldPath(path, output), std::string("expected one of anchorMin, anchorMax, pivot, "
                                       "anchoredPosition, sizeDelta: ") + output + " is worked out by the layout");
                    obj->rect = rect;
                } else {
                    ctx_.Error(value, path, "expected a rect mapping (anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta), got " +
                                                ShownInError(value));
                }
            } else if (k == "components") {
                Components(value, *obj, named);
            } else if (k == "children") {
                Objects(value, obj, FieldPath(named, "children"));
            } else {
                ctx_.Error(key, path,
                           "expected one of name, active, transform, rect, components, children, got " + ShownInError(key) +
                               DidYouMean(k, {"name", "active", "transform", "rect", "components", "children"}));
            }
        }
    }

    void Components(const ContentNode& list, Object& obj, const FieldPath& where) {
        if (list.IsNull()) return;
        const FieldPath components(where, "components");
        if (!list.IsSequence()) {
            ctx_.Error(list, components, "expected a list of components (- TypeName: {fields}), got " +
                                                        ShownInError(list));
            return;
        }
        for (size_t i = 0; i < list.size(); ++i) {
            const ContentNode& entry = list[i];
            const FieldPath at(components, i);
            if (entry.IsScalar()) {  // "- FolioCore" with no fields
                Component(entry, ContentNode::None(), obj, at);
                continue;
            }
            if (!entry.IsMap() || entry.size() != 1) {
                ctx_.Error(entry, at, "expected a component as a single-key mapping (- TypeName: {fields}), got " +
                                          ShownInError(entry));
                continue;
            }
            const auto [typeKey, fields] = *entry.begin();
            Component(typeKey, fields, obj, at);
        }
    }

    void Component(const ContentNode& typeKey, const ContentNode& fields, Object& obj, const FieldPath& at) {
        const std::string typeName(typeKey.Scalar());
        const ComponentType* type = typeKey.IsScalar() ? ComponentRegistry::Find(typeName) : nullptr;
        if (!type) {
            std::vector<std::string> known;
            for (const ComponentType* t : ComponentRegistry::All()) known.push_back(t->name());
            ctx_.Error(typeKey, at, "expected a known component type, got unknown component " + ShownInError(typeKey) +
                                        DidYouMean(typeKey.Scalar(), known));
            return;
        }
        std::unique_ptr<platform::Component> c = type->Create();
        // The fields without `enabled` are a mapping of their own that shares the document's keys and
        // values, so their positions stay.
        const FieldPath named(typeName);
        std::vector<const ContentNode*> restItems;
        ContentNode rest = ContentNode::MakeContainer(ContentNode::Kind::Map, {});
        bool hasEnabled = false;
        if (const ContentNode* enabled = fields.Find("enabled")) {
            hasEnabled = true;
            bool on = true;
            if (TypeOf<bool>().Load(*enabled, &on, ctx_, FieldPath(named, "enabled"))) c->SetEnabled(on);
            for (const auto [key, value] : fields)
                if (!(key.IsScalar() && key.Scalar() == "enabled")) restItems.insert(restItems.end(), {&key, &value});
            rest.SetChildren(restItems.data(), restItems.size() / 2);
        }
        const ContentNode& values = hasEnabled ? rest : fields;
        type->fields().Load(values, type->Self(c.get()), ctx_, named);
        if (ctx_.marks) ctx_.marks->AddComponent(*c, typeName, ctx_.file, typeKey, fields);
        obj.AddComponent(std::move(c));
    }

    Scene& scene_;
    LoadContext& ctx_;
    int depth_ = 0;
};

std::unique_ptr<Scene> FromDocument(const std::optional<YamlDocument>& doc, const std::string& sceneName,
                                    LoadContext& ctx, std::vector<ContentError>& errors) {
    auto scene = std::make_unique<Scene>(sceneName);
    if (doc) LoadObjects(*doc, *scene, ctx);
    for (auto& e : ctx.errors) errors.push_back(std::move(e));
    return scene;
}

}  // namespace

void LoadObjects(const ContentNode& doc, Scene& scene, LoadContext& ctx) {
    if (doc.IsNull()) return;  // an empty file is an empty scene
    if (!doc.IsMap()) {
        ctx.Error(doc, "", "expected a mapping with an objects: list, got " + ShownInError(doc));
        return;
    }
    for (const auto [key, value] : doc)
        if (!(key.IsScalar() && key.Scalar() == "objects"))
            ctx.Error(key, std::string(key.Scalar()), "expected objects:, got an unknown key " + ShownInError(key));
    const ContentNode* objects = doc.Find("objects");
    if (!objects) {
        ctx.Error(doc, "", "expected a mapping with an objects: list, got a mapping without objects:");
        return;
    }
    Builder(scene, ctx).Objects(*objects, nullptr, "objects");
    ctx.ResolveReferences([&scene](const std::string& path) { return scene.FindPath(path); });
}

std::unique_ptr<Scene> LoadSceneFile(const std::filesystem::path& file, const std::string& sceneName,
                                     const std::filesystem::path& comicRoot, std::vector<ContentError>& errors,
                                     ContentMarks* marks) {
    LoadContext ctx;
    ctx.marks = marks;
    ctx.file = DisplayName(file, comicRoot);
    ctx.comicRoot = comicRoot;
    return FromDocument(ReadYamlFile(file, ctx), sceneName, ctx, errors);
}

std::unique_ptr<Scene> LoadSceneText(const std::string& text, const std::string& displayName,
                                     const std::string& sceneName, const std::filesystem::path& comicRoot,
                                     std::vector<ContentError>& errors, ContentMarks* marks) {
    LoadContext ctx;
    ctx.marks = marks;
    ctx.file = displayName;
    ctx.comicRoot = comicRoot;
    return FromDocument(ParseYaml(text, ctx), sceneName, ctx, errors);
}

}  // namespace platform::content
