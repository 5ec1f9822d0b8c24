/*
 * Connects events authored in content to component methods through one shared table keyed by type
 * name and handler name. Loading an event reads its list of calls and checks each handler against
 * that table, so handlers have to be added before the content is loaded. Invoking splits the name
 * at its first dot, looks up the handler and calls it on a matching component of the target; a
 * call that cannot be made is logged and skipped.
 */
#include "platform/ui/UiEvent.h"

#include <map>
#include <nlohmann/json.hpp>

#include "platform/core/Object.h"
#include "platform/system/Log.h"

namespace platform {
namespace {
// Built on first use, so handlers can be added at any point of start-up, whatever the order in
// which static objects are set up.
std::map<std::pair<std::string, std::string>, UiHandler>& Handlers() {
    static std::map<std::pair<std::string, std::string>, UiHandler> m;
    return m;
}

// Reads like a list of UiCall, and checks each handler name against the registry so that `folio validate`
// reports a misspelt handler.
template <class E>
class UiEventType final : public TypeInfo {
public:
    std::string Describe() const override { return List().Describe(); }
    bool Load(const ContentNode& node, void* value, LoadContext& ctx, const FieldPath& field) const override {
        auto& calls = static_cast<E*>(value)->calls;
        // The list is read into a copy, so a failed list load leaves the event's calls as they
        // were.
        std::vector<UiCall> loaded = calls;
        if (!List().Load(node, &loaded, ctx, field)) return false;
        bool ok = true;
        // Index i pairs a loaded call with the node it came from so that the error points at that
        // entry, hence the bounds on both.
        for (size_t i = 0; i < loaded.size() && node.IsSequence() && i < node.size(); ++i)
            if (!UiHandlerRegistry::Known(loaded[i].handler)) {
                ctx.Error(node[i], FieldPath(FieldPath(field, i), "handler"),
                          "expected a registered handler Type.Method, got \"" + loaded[i].handler + "\"");
                ok = false;
            }
        // An unknown handler makes the result false, but the list is stored all the same.
        calls = std::move(loaded);
        return ok;
    }
    nlohmann::json ToJson(const void* value) const override {
        return List().ToJson(&static_cast<const E*>(value)->calls);
    }

private:
    static const TypeInfo& List() { return TypeOf<std::vector<UiCall>>(); }
};
}  // namespace

bool UiHandlerRegistry::Add(const std::string& typeName, const std::string& handlerName, UiHandler handler) {
    // Adding the same pair of names again replaces the earlier handler.
    Handlers()[{typeName, handlerName}] = std::move(handler);
    return true;
}

const UiHandler* UiHandlerRegistry::Find(const std::string& typeName, const std::string& handlerName) {
    auto it = Handlers().find({typeName, handlerName});
    // The pointer leads into the map, whose entries do not move when others are added.
    return it == Handlers().end() ? nullptr : &it->second;
}

bool UiHandlerRegistry::Known(const std::string& qualified) {
    const size_t dot = qualified.find('.');
    // Only the first dot splits: "A.b.c" means type "A" and handler "b.c". A name without a dot is
    // never known.
    return dot != std::string::npos && Find(qualified.substr(0, dot), qualified.substr(dot + 1));
}

const FieldTable& UiCall::Fields() {
    static const FieldTable table("UiCall", {
        {"target", &UiCall::target},
        {"handler", &UiCall::handler},
    });
    return table;
}

void InvokeUiCalls(const std::vector<UiCall>& calls, const UiEventValue& value, const Object* owner) {
    for (const UiCall& call : calls) {
        Object* target = call.target.get();
        const size_t dot = call.handler.find('.');
        const UiHandler* handler =
            dot == std::string::npos ? nullptr
                                     : UiHandlerRegistry::Find(call.handler.substr(0, dot), call.handler.substr(dot + 1));
        Component* component = nullptr;
        // The loop does not stop at a match, so of several active components of the type the last
        // one is called.
        if (target && handler)
            for (auto& c : target->components())
                if (c->type() && c->type()->name() == call.handler.substr(0, dot) && c->isActiveAndEnabled())
                    component = c.get();
        if (!component) {
            Log::Warning((owner ? owner->path() + ": " : std::string()) + "no handler '" + call.handler + "' on " +
                         (target ? target->path() : std::string("a missing object")));
            continue;
        }
        // The handler may destroy the sender or the target; hold the target only by reference.
        Ref<Component> ref(component);
        (*handler)(*component, value);
        (void)ref;
    }
}

template <>
const TypeInfo& TypeOf<UiEvent<>>() {
    static const UiEventType<UiEvent<>> type;
    return type;
}
template <>
const TypeInfo& TypeOf<UiEvent<float>>() {
    static const UiEventType<UiEvent<float>> type;
    return type;
}
template <>
const TypeInfo& TypeOf<UiEvent<bool>>() {
    static const UiEventType<UiEvent<bool>> type;
    return type;
}

}  // namespace platform
