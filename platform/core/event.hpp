// Event lists: the calls that a control makes when it is clicked or changed. Scene data binds them
// to public operations by name: a call names its target object and the registered type whose
// operation it calls ("GameObject" by default, "Transform", or a component type). Code may add
// listeners too. Each call runs at the dispatch boundary, so one failing call is logged and the
// others still run.
#pragma once

#include "platform/core/asset.hpp"
#include "platform/core/registry.hpp"

#include <functional>
#include <string>
#include <vector>

namespace engine {

struct PersistentCall {
    Ref<Object> target; // a component, a transform or a game object (for "SetActive")
    std::string operation;
    std::vector<Value> args;
    bool dynamic = false; // pass the event's own value instead of `args`
    std::vector<std::shared_ptr<Asset>> keep; // assets named by `args`
};

class Event {
public:
    std::vector<PersistentCall> calls;

    void AddListener(std::function<void(const Value&)> listener) { listeners_.push_back(std::move(listener)); }
    void RemoveAllListeners() { listeners_.clear(); }
    void Invoke(const Value& value = {}) const;
    size_t size() const { return calls.size() + listeners_.size(); }

private:
    std::vector<std::function<void(const Value&)>> listeners_;
};

template <>
struct FieldCodec<Event> {
    static Result<void> Read(const Json& v, Event& out, ReadContext& ctx);
    static Json Write(const Event& v, WriteContext& ctx);
};

} // namespace engine
