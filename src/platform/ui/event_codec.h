#pragma once
// Prefab data for interface events that carry a value (Event<int>, Event<std::string>, ...):
// a list of calls {"target": "#id", "component": "Type", "method": "Name"} as for Event<>.
// A call without "arg" hands the event's value to the method (or calls a method that takes
// nothing); a call with "arg" always passes that fixed value instead.

#include "platform/core/component_registry.h"
#include "platform/core/event.h"
#include "platform/core/log.h"
#include "platform/math/math.h"

#include <functional>
#include <string>
#include <type_traits>

namespace platform {

namespace detail {

/// An event value as the JSON a method argument is read from.
template <class A>
Json EventValueToJson(const A& value) {
  if constexpr (std::is_same_v<A, Vector2>) {
    return Json::array({value.x, value.y});
  } else {
    static_assert(std::is_arithmetic_v<A> || std::is_same_v<A, std::string>,
                  "events carry numbers, truth values, texts or 2-vectors");
    return Json(value);
  }
}

/// One bound call: the component, its method binder and, for a fixed argument, the call made.
struct EventCall {
  Ref<Component> target;
  ComponentType::MethodBinder binder;
  std::function<void(Component&)> fixed;
  std::string where;
};

/// Reads and checks the calls of `j`; `sample` is a value of the event's type, used to check
/// that each dynamic call's method can take it.
std::vector<EventCall> ReadEventCalls(const Json& j, const Json& sample, PrefabContext& ctx);

/// Makes the call with `value` (read as the method's argument); misfits are logged.
void InvokeEventCall(const EventCall& call, const Json& value);

}  // namespace detail

template <class A>
struct FieldCodec<Event<A>> {
  static void Read(const Json& j, Event<A>& out, PrefabContext& ctx) {
    for (detail::EventCall& call : detail::ReadEventCalls(j, detail::EventValueToJson(A{}), ctx)) {
      out.Add([call = std::move(call)](A value) { detail::InvokeEventCall(call, detail::EventValueToJson(value)); });
    }
  }
};

}  // namespace platform
