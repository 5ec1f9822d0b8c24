/*
 * Turns a parsed content document into a tree of objects in a scene. LoadSceneFile and
 * LoadSceneText set up a LoadContext and hand the parsed document to LoadObjects, which checks the
 * root mapping, lets a Builder walk the objects list, and resolves references once the tree
 * stands. Builder recurses from lists to objects to components and back to child lists, either
 * making an object or copying a template and then writing the mapping's values over it. Problems
 * are gathered in the context rather than thrown, so one bad entry leaves its neighbours loading,
 * and FromDocument hands the gathered errors to the caller.
 */
#include "platform/content/SceneLoader.h"

#include "platform/content/Templates.h"
#include "platform/content/YamlFile.h"
#include "platform/reflect/ContentMarks.h"
#include "platform/reflect/Fields.h"
#include "platform/reflect/Instantiate.h"
#include "platform/reflect/NearestName.h"
#include "platform/reflect/Registry.h"

namespace platform::content {
namespace {

// The transform as content writes it: Euler degrees rather than a quaternion.
struct TransformSpec {
    // These defaults are what a member keeps when neither the content nor the object being filled
    // supplies it; a scale of 1 leaves the size as it is.
    Vector3 position{0, 0, 0};
    Vector3 rotation{0, 0, 0};
    Vector3 scale{1, 1, 1};
    // The table is a function-local static, built on the first call and shared by later ones.
    static const FieldTable& Fields() {
        static const FieldTable table("transform", {
            {"position", &TransformSpec::position},
            {"rotation", &TransformSpec::rotation},
            {"scale", &TransformSpec::scale},
        });
        return table;
    }
};

// Walks one document's object lists and writes what it finds into the scene. It carries the
// nesting depth and the object count for that walk, so one Builder serves one document. Objects,
// Fill and the two makers, One and Include, call each other recursively, and the depth check in
// Objects is what bounds them.
class Builder {
public:
    Builder(Scene& scene, LoadContext& ctx) : scene_(scene), ctx_(ctx) {}

    // The objects of `list` under `parent`. An item named like one of the first `mergeable` children of
    // `parent` (those a template brought) is merged into that child instead of added.
    void Objects(const ContentNode& list, Object* parent, const FieldPath& where, size_t mergeable = 0) {
        // A bare `children:` with nothing after it is an empty list, not an error.
        if (list.IsNull()) return;
        if (!list.IsSequence()) {
            ctx_.Error(list, where, "expected a list of objects, got " + ShownInError(list));
            return;
        }
        // depth_ is the number of lists already open around this one, so the outermost list sees 0
        // and a list that would be one level past kMaxDepth is reported and skipped with all it
        // holds.
        if (depth_ >= LoadContext::kMaxDepth) {
            ctx_.Error(list, where, "expected at most " + std::to_string(LoadContext::kMaxDepth) +
                                        " levels of children");
            return;
        }
        ++depth_;
        for (size_t i = 0; i < list.size(); ++i) {
            // A merged item creates nothing and takes no room in the object count, since the
            // template's objects were counted when it was copied. The sizes passed are those the
            // child has now, so its existing components and children can be merged into in turn.
            if (Object* into = MergeTarget(list[i], parent, mergeable))
                Fill(list[i], *into, FieldPath(into->name), into->components().size(), into->children().size());
            else
                One(list[i], parent, FieldPath(where, i));
        }
        --depth_;
    }

private:
    // Finds the template child an item refers to by name, or null when the item is to be added. An
    // item with its own `template` is added even if its name matches, because it brings a whole
    // copy. When several children share the name, the first takes the item.
    Object* MergeTarget(const ContentNode& node, Object* parent, size_t mergeable) const {
        if (!parent || mergeable == 0 || !node.IsMap() || node.Find("template")) return nullptr;
        const ContentNode* name = node.Find("name");
        if (!name || !name->IsScalar()) return nullptr;
        for (size_t i = 0; i < mergeable && i < parent->children().size(); ++i)
            if (parent->children()[i]->name == name->Scalar()) return parent->children()[i].get();
        return nullptr;
    }

    // Makes the object for one list item. A `template` key hands the item to Include before the
    // name is looked at, since a name is required here but optional there.
    void One(const ContentNode& node, Object* parent, const FieldPath& where) {
        if (!node.IsMap()) {
            ctx_.Error(node, where, "expected an object (a mapping with name, transform, components, children), got " +
                                        ShownInError(node));
            return;
        }
        if (const ContentNode* from = node.Find("template")) {
            Include(node, *from, parent, where);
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
        // Asked before the object is made: once refused, neither it nor its children are built.
        if (!Room(node, where, 1)) return;
        // Until the scene is live this is only a flag; callbacks come when the scene starts.
        Object* obj = scene_.CreateObject(name, parent);
        if (ctx_.marks) ctx_.marks->AddObject(*obj, ctx_.file, node);
        // The object is fresh, so nothing in it is mergeable: two components of the same type in
        // the list give two components.
        Fill(node, *obj, FieldPath(name), 0, 0);
    }

    // A copy of the template, then what the object writes over it. A template that cannot be had still
    // leaves an object of that name, so that what refers to it resolves and the rest of its errors show.
    void Include(const ContentNode& node, const ContentNode& from, Object* parent, const FieldPath& where) {
        // The name is optional with a template. Missing, it falls back to the template's own
        // further down; present but empty or not a scalar, it is reported first and then falls
        // back the same way.
        const ContentNode* nameNode = node.Find("name");
        std::string name;
        if (nameNode && nameNode->IsScalar() && !nameNode->Scalar().empty())
            name = nameNode->Scalar();
        else if (nameNode)
            ctx_.Error(*nameNode, FieldPath(where, "name"), "expected a name, got " + ShownInError(*nameNode));
        const Object* source = nullptr;
        // Messages name the object as the content does, or by its position in the list when it has
        // no usable name.
        const std::string shownAs = name.empty() ? where.str() : name;
        const FieldPath shown(shownAs);
        const FieldPath at(shown, "template");
        if (!from.IsScalar() || from.Scalar().empty()) {
            ctx_.Error(from, at, "expected the name of a template or a path to a template file, got " + ShownInError(from));
        } else {
            std::string problem;
            source = Templates::ForInclude(std::string(from.Scalar()), ctx_.comicRoot, ctx_.errors, problem);
            if (!source) ctx_.Error(from, at, "expected " + problem);
        }
        // The fallbacks in order: the written name, the name of the template's root, the text
        // given as the template, and Object when that text is empty.
        if (name.empty()) name = source ? source->name : std::string(from.Scalar().empty() ? "Object" : from.Scalar());
        // The whole copy is charged at once. A template whose root has two children, one of them
        // with a child of its own, takes 4.
        if (!Room(node, where, source ? Count(*source) : 1)) return;
        Object* obj = source ? Instantiate(*source, parent, &scene_) : scene_.CreateObject(name, parent);
        if (ctx_.marks) ctx_.marks->AddObject(*obj, ctx_.file, node);
        obj->name = name;
        // The sizes are taken before Fill adds anything, so they cover exactly what the template
        // brought. Components and children that this mapping adds land behind them and are not
        // merged into by later entries of the same lists.
        Fill(node, *obj, FieldPath(name), obj->components().size(), obj->children().size());
    }

    // Counts the object itself and everything below it, so an object without children gives 1.
    static size_t Count(const Object& o) {
        size_t n = 1;
        for (auto& c : o.children()) n += Count(*c);
        return n;
    }

    // Reserves `more` objects or refuses them together. With 99,999 taken, a request for 1 passes
    // and a request for 2 fails; the failed request takes nothing, so a later single object can
    // still fit.
    bool Room(const ContentNode& node, const FieldPath& where, size_t more) {
        if (objects_ + more <= kMaxObjects) {
            objects_ += more;
            return true;
        }
        // The limit is reported at the first refusal; further refusals stay silent so that one
        // oversized file does not bury its other errors.
        if (!full_)
            ctx_.Error(node, where, "expected at most " + std::to_string(kMaxObjects) +
                                        " objects in one file, templates included");
        full_ = true;
        return false;
    }

    // What the mapping says about `obj`. The first `mergeable` components and children came from a
    // template: a component of one of their types, and a child of one of their names, is merged into it.
    void Fill(const ContentNode& node, Object& obj, const FieldPath& named, size_t mergeable, size_t children) {
        // Keys are applied as they come from the mapping. `name` and `template` are skipped
        // because One and Include have dealt with them already.
        for (const auto [key, value] : node) {
            const std::string_view k = key.Scalar();
            const FieldPath path(named, k);
            if (k == "name" || k == "template") {
            } else if (k == "active") {
                // Starts from the present state and is applied only if the value loads, so a bad
                // value leaves the object as it was.
                bool active = obj.activeSelf();
                if (TypeOf<bool>().Load(value, &active, ctx_, path)) obj.SetActive(active);
            } else if (k == "transform") {
                // Only the members given change (a template's pose keeps the rest).
                TransformSpec spec{obj.transform.localPosition, {0, 0, 0}, obj.transform.localScale};
                TypeOf<TransformSpec>().Load(value, &spec, ctx_, path);
                obj.transform.localPosition = spec.position;
                // The spec starts with a zero rotation instead of the object's own, so it may be
                // written back only when the content gives one; otherwise a template's rotation
                // would be reset by a mapping that just moves the object.
                if (value.Find("rotation")) obj.transform.SetLocalEulerAngles(spec.rotation);
                obj.transform.localScale = spec.scale;
            } else if (k == "rect") {
                // Without a rect so far, the members left out take RectTransform's defaults; with
                // one from a template, they keep its values.
                RectTransform rect = obj.rect.value_or(RectTransform{});
                // A `rect:` with no value still gives the object a rect.
                if (value.IsMap() || value.IsNull()) {
                    RectTransform::Fields().Load(value, &rect, ctx_, path);
                    for (const char* output : {"rect", "screenRect"})
                        if (const ContentNode* n = value.Find(output))
                            ctx_.Error(*n, FieldPath(path, output), std::string("expected one of anchorMin, anchorMax, pivot, "
                                       "anchoredPosition, sizeDelta: ") + output + " is worked out by the layout");
                    obj.rect = rect;
                } else {
                    ctx_.Error(value, path, "expected a rect mapping (anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta), got " +
                                                ShownInError(value));
                }
            } else if (k == "components") {
                Components(value, obj, named, mergeable);
            } else if (k == "children") {
                Objects(value, &obj, FieldPath(named, "children"), children);
            } else {
                ctx_.Error(key, path,
                           "expected one of name, active, transform, rect, components, children, template, got " +
                               ShownInError(key) +
                               DidYouMean(k, {"name", "active", "transform", "rect", "components", "children", "template"}));
            }
        }
    }

    // Reads the component list of one object. A bad entry is reported and passed over, and the
    // entries after it still load.
    void Components(const ContentNode& list, Object& obj, const FieldPath& where, size_t mergeable) {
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
                Component(entry, ContentNode::None(), obj, at, mergeable);
                continue;
            }
            // One entry holds one type. Two type names under the same dash make a mapping of size
            // 2, which is refused as a whole.
            if (!entry.IsMap() || entry.size() != 1) {
                ctx_.Error(entry, at, "expected a component as a single-key mapping (- TypeName: {fields}), got " +
                                          ShownInError(entry));
                continue;
            }
            const auto [typeKey, fields] = *entry.begin();
            Component(typeKey, fields, obj, at, mergeable);
        }
    }

    // Applies one entry in a fixed order: find the type, choose the component to write to, set
    // `enabled`, load the remaining fields, and last hand a new component to the object.
    void Component(const ContentNode& typeKey, const ContentNode& fields, Object& obj, const FieldPath& at,
                   size_t mergeable) {
        const std::string typeName(typeKey.Scalar());
        const ComponentType* type = typeKey.IsScalar() ? ComponentRegistry::Find(typeName) : nullptr;
        if (!type) {
            std::vector<std::string> known;
            for (const ComponentType* t : ComponentRegistry::All()) known.push_back(t->name());
            ctx_.Error(typeKey, at, "expected a known component type, got unknown component " + ShownInError(typeKey) +
                                        DidYouMean(typeKey.Scalar(), known));
            return;
        }
        // One the template brought of this type takes these fields over its own; otherwise a new one.
        platform::Component* c = nullptr;
        // The first template component of this type takes the fields. Two entries of that type
        // therefore both write to it, the later over the earlier.
        for (size_t i = 0; i < mergeable && i < obj.components().size() && !c; ++i)
            if (obj.components()[i]->type() == type) c = obj.components()[i].get();
        // Owns a new component until AddComponent takes it over; `c` points to the same one in the
        // meantime. It stays empty when a template's component is merged into.
        std::unique_ptr<platform::Component> made;
        if (!c) {
            made = type->Create();
            c = made.get();
        }
        // The fields without `enabled` are a mapping of their own that shares the document's keys and
        // values, so their positions stay.
        const FieldPath named(typeName);
        // A flat run of key, value, key, value. For fields enabled, depth and color it ends with 4
        // pointers, which is why the pair count below is half its size.
        std::vector<const ContentNode*> restItems;
        ContentNode rest = ContentNode::MakeContainer(ContentNode::Kind::Map, {});
        bool hasEnabled = false;
        if (const ContentNode* enabled = fields.Find("enabled")) {
            hasEnabled = true;
            bool on = c->enabled();
            if (TypeOf<bool>().Load(*enabled, &on, ctx_, FieldPath(named, "enabled"))) c->SetEnabled(on);
            for (const auto [key, value] : fields)
                if (!(key.IsScalar() && key.Scalar() == "enabled")) restItems.insert(restItems.end(), {&key, &value});
            rest.SetChildren(restItems.data(), restItems.size() / 2);
        }
        const ContentNode& values = hasEnabled ? rest : fields;
        type->fields().Load(values, type->Self(c), ctx_, named);
        // The mark gets the original `fields`, with `enabled` still in it, not the reduced
        // mapping.
        if (ctx_.marks) ctx_.marks->AddComponent(*c, typeName, ctx_.file, typeKey, fields);
        // Added after loading, so the object receives a component whose fields are already set.
        if (made) obj.AddComponent(std::move(made));
    }

    Scene& scene_;
    LoadContext& ctx_;
    // Lists open at the moment; raised before the items of a list are walked and lowered after.
    int depth_ = 0;
    // Objects charged by Room so far, including those inside template copies.
    size_t objects_ = 0;
    bool full_ = false;
};

// Builds the scene and appends the context's errors to the caller's list, which keeps what it held
// before. Without a document the scene stays empty, and the errors are those left by reading it.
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
    // Unknown keys are reported one by one and do not stop the load.
    for (const auto [key, value] : doc)
        if (!(key.IsScalar() && key.Scalar() == "objects"))
            ctx.Error(key, std::string(key.Scalar()), "expected objects:, got an unknown key " + ShownInError(key));
    const ContentNode* objects = doc.Find("objects");
    if (!objects) {
        ctx.Error(doc, "", "expected a mapping with an objects: list, got a mapping without objects:");
        return;
    }
    // A new Builder for each call, so the depth and object limits count per document.
    Builder(scene, ctx).Objects(*objects, nullptr, "objects");
    // Must follow the walk: a reference may name an object that stands later in the file.
    ctx.ResolveReferences([&scene](const std::string& path) { return scene.FindPath(path); });
}

// The list behind FilesBeingLoaded, shared by the whole process. LoadSceneFile adds to its end and
// removes from it.
std::vector<std::filesystem::path>& Loading() {
    static std::vector<std::filesystem::path> files;
    return files;
}

const std::vector<std::filesystem::path>& FilesBeingLoaded() { return Loading(); }

// weakly_canonical also accepts a path whose last parts do not exist. If it fails, the key is the
// absolute path tidied by text alone, so art/../a.yaml becomes a.yaml in its folder without links
// being followed.
std::filesystem::path SameFileKey(const std::filesystem::path& file) {
    std::error_code ec;
    std::filesystem::path key = std::filesystem::weakly_canonical(std::filesystem::absolute(file, ec), ec);
    return ec ? std::filesystem::absolute(file, ec).lexically_normal() : key;
}

std::unique_ptr<Scene> LoadSceneFile(const std::filesystem::path& file, const std::string& sceneName,
                                     const std::filesystem::path& comicRoot, std::vector<ContentError>& errors,
                                     ContentMarks* marks) {
    // Kept while the file is read, so that a template it includes can tell it would include it again.
    struct Reading {
        // Adding in the constructor and removing in the destructor keeps the list in step on any
        // way out of the function, exceptions included. Nested loads end in reverse order, so the
        // last entry is the one to remove.
        explicit Reading(std::filesystem::path key) { Loading().push_back(std::move(key)); }
        ~Reading() { Loading().pop_back(); }
    } reading(SameFileKey(file));
    LoadContext ctx;
    ctx.marks = marks;
    ctx.file = DisplayName(file, comicRoot);
    ctx.comicRoot = comicRoot;
    // The file is read before FromDocument runs, so errors from reading are already in `ctx` when
    // they are passed on.
    return FromDocument(ReadYamlFile(file, ctx), sceneName, ctx, errors);
}

// Text has no file of its own, so nothing is added to the list of files being loaded.
std::unique_ptr<Scene> LoadSceneText(const std::string& text, const std::string& displayName,
                                     const std::string& sceneName, const std::filesystem::path& comicRoot,
                                     std::vector<ContentError>& errors, ContentMarks* marks) {
    LoadContext ctx;
    ctx.marks = marks;
    ctx.file = displayName;
    ctx.comicRoot = comicRoot;
    return FromDocument(ParseYaml(text, ctx), sceneName, ctx, errors);
}

// Reads and parses the file without building any object, so faults inside the objects list are not
// looked for here.
std::optional<ContentError> SceneFileFault(const std::filesystem::path& file, const std::filesystem::path& comicRoot,
                                          const std::string& shownAs) {
    LoadContext ctx;
    ctx.file = shownAs;
    ctx.comicRoot = comicRoot;
    const std::optional<YamlDocument> doc = ReadYamlFile(file, ctx);
    if (!doc) {
        if (!ctx.errors.empty()) return ctx.errors.front();
        // No document and no error recorded still has to count as a fault; line and column 0 stand
        // for no position.
        return ContentError{shownAs, 0, 0, "", "cannot be read"};
    }
    // An empty file is an empty scene; anything else that is no mapping holds no objects to load.
    if (!doc->IsNull() && !doc->IsMap()) {
        const ContentMark at = doc->Mark();
        return ContentError{shownAs, at.line, at.column, "",
                                      "expected a mapping with an objects: list, got " + ShownInError(*doc)};
    }
    return std::nullopt;
}

}  // namespace platform::content
