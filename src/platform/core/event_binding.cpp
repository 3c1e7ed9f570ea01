/*
 * Turns the calls a prefab lists under an event field into handlers on that event. ReadEventCalls
 * checks each entry at load time and binds it to a component and a registered method; when the
 * event fires, InvokeEventCall makes the call. An argument given in data is read once at load,
 * while an event's own value is converted to JSON on each firing and read by the same binder.
 */
#include "platform/core/event_binding.h"

#include <nlohmann/json.hpp>

#include "platform/core/component_registry.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace platform {

namespace detail {

namespace {

Json ToJson(const EventArg& value) {
  return std::visit(
      [](const auto& v) -> Json {
        using V = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<V, std::monostate>) {
          return Json();
        } else if constexpr (std::is_same_v<V, Vector2>) {
          return Json::array({v.x, v.y});
        } else {
          return Json(v);
        }
      },
      value);
}

}  // namespace

std::vector<EventCall> ReadEventCalls(const Json& j, const EventArg& eventValue, PrefabContext& ctx) {
  const Json sample = ToJson(eventValue);
  if (!j.is_array()) ctx.Fail("expects a list of calls");
  std::vector<EventCall> calls;
  for (const Json& call : j) {
    if (!call.is_object()) ctx.Fail("expects each call as {\"target\", \"component\", \"method\", \"arg\"}");
    for (auto it = call.begin(); it != call.end(); ++it) {
      if (it.key() != "target" && it.key() != "component" && it.key() != "method" && it.key() != "arg") {
        ctx.Fail("has a call with the unknown key '" + it.key() + "'");
      }
    }
    GameObject* go = ctx.Resolve(call.value("target", Json()));
    const std::string typeName = call.value("component", std::string());
    const ComponentType* type = ctx.Registry().Find(typeName);
    // Code after a ctx.Fail relies on it not returning: type, for one, is dereferenced soon after
    // this null check.
    if (!type) ctx.Fail("calls into the unknown component type '" + typeName + "'");
    const std::string methodName = call.value("method", std::string());
    auto method = type->methods.find(methodName);
    if (method == type->methods.end())
      ctx.Fail("calls '" + typeName + "." + methodName + "', which is not callable from data");
    Component* target = type->find(go);
    if (!target) ctx.Fail("calls '" + typeName + "' on '" + go->GetName() + "', which has none");
    EventCall bound{Ref<Component>(target), method->second, nullptr, ctx.File() + ": " + typeName + "." + methodName};
    if (call.contains("arg")) {
      bound.fixed = method->second(call["arg"], ctx);
    } else {
      // A trial bind whose result is dropped: it only checks that the method accepts a sample of
      // the event's value. For a plain Event<> the sample is null, so a method with a parameter
      // and no "arg" is refused here.
      try {
        method->second(sample, ctx);
      } catch (const ContentError& e) {
        ctx.Fail("calls '" + typeName + "." + methodName + "', which cannot take the event's value (" + e.what() + ")");
      }
    }
    calls.push_back(std::move(bound));
  }
  return calls;
}

void InvokeEventCall(const EventCall& call, const EventArg& eventValue) {
  Component* target = call.target.Get();
  // The component may be gone by the time the event fires; the call is then dropped without a log
  // entry.
  if (!target) return;
  if (call.fixed) {
    call.fixed(*target);
    return;
  }
  const Json value = ToJson(eventValue);
  std::function<void(Component&)> fn;
  try {
    PrefabContext ctx(Engine::Current().GetRegistry(), call.where);
    fn = call.binder(value, ctx);
  } catch (const ContentError& e) {
    Log::Error("{}: the event's value {} does not fit the method ({})", call.where, value.dump(), e.what());
    return;
  }
  // Run outside the try block, so an exception from the method itself is not reported as a misfit
  // argument.
  fn(*target);
}

}  // namespace detail

void FieldCodec<Event<>>::Read(const Json& j, Event<>& out, PrefabContext& ctx) {
  for (detail::EventCall& call : detail::ReadEventCalls(j, detail::EventArg(), ctx)) {
    out.Add([call = std::move(call)]() { detail::InvokeEventCall(call, detail::EventArg()); });
  }
}

}  // namespace platform
