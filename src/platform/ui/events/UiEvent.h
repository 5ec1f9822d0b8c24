#pragma once
// Events of canvas controls (a button's click, a slider's new value). Content connects them to scene
// handlers by name, the way player-input events are connected:
//   - Button: { onClick: [ { target: Menu, handler: MainMenu.OnNewGame } ] }
// and code adds listeners of its own with AddListener. Handlers are registered once per component type, in the
// registration function of its file (see RegisterTypes.h of each layer):
//   UiHandlerRegistry::AddAll<MainMenu>({{"OnNewGame", &MainMenu::OnNewGame}});
// A handler takes nothing, a float (slider values) or a bool (toggle states).
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/reflect/Registry.h"
#include "platform/reflect/ValueTypes.h"

namespace platform {

class Object;

// What a handler receives: the event's value, when it has one.
struct UiEventValue {
    float number = 0;
    bool flag = false;
};

using UiHandler = std::function<void(Component&, const UiEventValue&)>;

class UiHandlerRegistry {
public:
    static bool Add(const std::string& typeName, const std::string& handlerName, UiHandler handler);
    static const UiHandler* Find(const std::string& typeName, const std::string& handlerName);
    // "Type.Method" registered?
    static bool Known(const std::string& qualifiedName);
    // Every handler as "Type.Method", sorted.
    static std::vector<std::string> Names();

    template <class T>
    static bool AddAll(std::vector<std::pair<const char*, void (T::*)()>> handlers) {
        // False when any of them was refused (a name already taken).
        bool all = true;
        for (auto& [name, method] : handlers) all &= Add(T::Type().name(), name, Wrap<T>(method));
        return all;
    }
    // One handler of any of the three kinds.
    template <class T, class M>
    static bool AddOne(const char* name, M method) {
        return Add(T::Type().name(), name, Wrap<T>(method));
    }

private:
    template <class T>
    static UiHandler Wrap(void (T::*m)()) {
        return [m](Component& c, const UiEventValue&) { (static_cast<T&>(c).*m)(); };
    }
    template <class T>
    static UiHandler Wrap(void (T::*m)(float)) {
        return [m](Component& c, const UiEventValue& v) { (static_cast<T&>(c).*m)(v.number); };
    }
    template <class T>
    static UiHandler Wrap(void (T::*m)(bool)) {
        return [m](Component& c, const UiEventValue& v) { (static_cast<T&>(c).*m)(v.flag); };
    }
};

// One connection authored in content: `handler` ("Type.Method") of the component of that type on `target`.
struct UiCall {
    Ref<Object> target;
    std::string handler;
    static const FieldTable& Fields();
};

// Calls the connected handlers (content first, in order) and then the code's listeners.
void InvokeUiCalls(const std::vector<UiCall>& calls, const UiEventValue& value, const Object* owner);

template <class... A>
class UiEvent {
public:
    using Listener = std::function<void(A...)>;

    std::vector<UiCall> calls;  // from content

    int AddListener(Listener fn) {
        listeners_.push_back({++nextId_, std::move(fn)});
        return nextId_;
    }
    void RemoveListener(int id) {
        std::erase_if(listeners_, [id](auto& l) { return l.first == id; });
    }
    void RemoveAllListeners() { listeners_.clear(); }
    size_t listenerCount() const { return listeners_.size(); }

    // `owner` names the sender in warnings about calls that cannot be made.
    void Invoke(A... args, const Object* owner = nullptr) const {
        UiEventValue v;
        if constexpr (sizeof...(A) == 1) Fill(v, args...);
        InvokeUiCalls(calls, v, owner);
        // A listener may add or remove listeners: call a copy.
        const auto copy = listeners_;
        for (auto& [id, fn] : copy)
            if (fn) fn(args...);
    }

private:
    static void Fill(UiEventValue& v, float f) {
        v.number = f;
        v.flag = f != 0;
    }
    static void Fill(UiEventValue& v, bool b) {
        v.flag = b;
        v.number = b ? 1.0f : 0.0f;
    }
    std::vector<std::pair<int, Listener>> listeners_;
    int nextId_ = 0;
};

// In content an event is its list of calls (UiEvent.cpp).
template <>
const TypeInfo& TypeOf<UiEvent<>>();
template <>
const TypeInfo& TypeOf<UiEvent<float>>();
template <>
const TypeInfo& TypeOf<UiEvent<bool>>();

}  // namespace platform

