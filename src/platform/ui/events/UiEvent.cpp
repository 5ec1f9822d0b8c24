/*
 * Keeps the shared table of named handlers, checks handler names while content loads, and calls
 * the handlers when an event fires. Handlers have to be registered before content that names them
 * is loaded, or the load reports them as unknown. At run time each call is resolved again by name,
 * and one that lacks a target, handler or component is logged and skipped without stopping the
 * rest.
 */
#include "platform/ui/events/UiEvent.h"

#include <map>
#include <nlohmann/json.hpp>

#include "platform/core/Object.h"
#include "platform/base/Log.h"
#include "platform/reflect/NearestName.h"

namespace platform {
namespace {
// Created on first use, so registration does not depend on the order in which static objects are
// set up.
std::map<std::pair<std::string, std::string>, UiHandler>& Handlers() {
    static std::map<std::pair<std::string, std::string>, UiHandler> m;
    return m;
}

// A handler name: a string that must name a registered handler, so that `folio validate` reports a
// misspelt one at its line.
class HandlerNameType final : public TypeInfo {
public:
    std::string Describe() const override { return "a registered handler Type.Method"; }
    bool Load(const ContentNode& node, void* value, LoadContext& ctx, const FieldPath& field) const override {
        std::string name;
        // Read into a local string, so a value that is no string or names no handler leaves the
        // field unchanged.
        if (!TypeOf<std::string>().Load(node, &name, ctx, field)) return false;
        if (!UiHandlerRegistry::Known(name)) {
            ctx.Error(node, field, "expected a registered handler Type.Method, got \"" + name + "\"" +
                                       NearHandlers(name, UiHandlerRegistry::Names()));
            return false;
        }
        *static_cast<std::string*>(value) = std::move(name);
        return true;
    }
    nlohmann::json ToJson(const void* value) const override { return *static_cast<const std::string*>(value); }
};

// An event in content is the list of its calls.
template <class E>
const TypeInfo& CallListOf() {
    // The three callbacks give the list code the size, a way to resize and the address of an
    // element, so it can fill the calls without knowing E. They cast from void*, so the value
    // passed in must be exactly an E. Each E gets a static of its own.
    static const ListType type(TypeOf<UiCall>(), ListType::Ops{
        [](const void* v) { return static_cast<const E*>(v)->calls.size(); },
        [](void* v, size_t n) { static_cast<E*>(v)->calls.resize(n); },
        [](void* v, size_t i) -> void* { return &static_cast<E*>(v)->calls[i]; },
    });
    return type;
}
}  // namespace

bool UiHandlerRegistry::Add(const std::string& typeName, const std::string& handlerName, UiHandler handler) {
    // Content names a handler by type and name: a second one under the same name is refused.
    const bool added = Handlers().emplace(std::make_pair(typeName, handlerName), std::move(handler)).second;
    if (!added) Log::Error("handler \"" + typeName + "." + handlerName + "\" is registered twice; the second is refused");
    // emplace leaves an existing entry alone, so after a refusal the first handler stays in use.
    return added;
}

const UiHandler* UiHandlerRegistry::Find(const std::string& typeName, const std::string& handlerName) {
    auto it = Handlers().find({typeName, handlerName});
    // The pointer leads into the map and is not disturbed by later additions.
    return it == Handlers().end() ? nullptr : &it->second;
}

std::vector<std::string> UiHandlerRegistry::Names() {
    std::vector<std::string> out;
    // The order is by type name first and then by handler name, as the pair keys compare.
    for (const auto& [key, _] : Handlers()) out.push_back(key.first + "." + key.second);
    return out;  // the map keeps them sorted
}

bool UiHandlerRegistry::Known(const std::string& qualified) {
    // The first dot splits the name: "MainMenu.OnNewGame" is looked up as "MainMenu" and
    // "OnNewGame". Without a dot the name is unknown.
    const size_t dot = qualified.find('.');
    return dot != std::string::npos && Find(qualified.substr(0, dot), qualified.substr(dot + 1));
}

const FieldTable& UiCall::Fields() {
    static const FieldTable table("UiCall", [] {
        // Static because the field keeps only its address, which has to outlive this lambda.
        static const HandlerNameType handlerName;
        Field handler("handler", &UiCall::handler);
        // Replaces the plain string type, so that loading a call runs the registry check on its
        // handler.
        handler.type = &handlerName;
        return std::vector<Field>{{"target", &UiCall::target}, std::move(handler)};
    }());
    return table;
}

void InvokeUiCalls(const std::vector<UiCall>& calls, const UiEventValue& value, const Object* owner) {
    for (const UiCall& call : calls) {
        Object* target = call.target.get();
        const size_t dot = call.handler.find('.');
        // Names are looked up on each call, so a null here covers both a missing dot and an
        // unregistered handler; either way the warning below follows.
        const UiHandler* handler =
            dot == std::string::npos ? nullptr
                                     : UiHandlerRegistry::Find(call.handler.substr(0, dot), call.handler.substr(dot + 1));
        Component* component = nullptr;
        // The type name must match because the registered wrapper casts the component to that type
        // unchecked. With several of the type on the target, the last is used.
        if (target && handler)
            for (auto& c : target->components())
                if (c->type() && c->type()->name() == call.handler.substr(0, dot)) component = c.get();
        if (!component) {
            Log::Warning((owner ? owner->path() + ": " : std::string()) + "no handler '" + call.handler + "' on " +
                         (target ? target->path() : std::string("a missing object")));
            continue;
        }
        (*handler)(*component, value);
    }
}

// Each kind of event needs its own specialisation, since the callbacks in CallListOf cast to that
// exact type.
template <>
const TypeInfo& TypeOf<UiEvent<>>() {
    return CallListOf<UiEvent<>>();
}
template <>
const TypeInfo& TypeOf<UiEvent<float>>() {
    return CallListOf<UiEvent<float>>();
}
template <>
const TypeInfo& TypeOf<UiEvent<bool>>() {
    return CallListOf<UiEvent<bool>>();
}

}  // namespace platform
