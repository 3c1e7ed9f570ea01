#pragma once
// Interface events bound in data: the calls a prefab lists under an event field are checked at
// load time and made, with the event's value when it carries one, each time the event fires.

#include "platform/core/event.h"
#include "platform/core/field_codec.h"

#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

namespace platform {

/// Makes a call of one registered method with its argument already read.
using MethodBinder = std::function<std::function<void(Component&)>(const Json& arg, PrefabContext&)>;

/// Calls bound to an event in data: [{"target": "#id", "component": "Type", "method": "Name",
/// "arg": value}]. With "arg" the method always gets that value; without it a method that takes
/// nothing is called, or, for an event that carries a value (Event<int>, Event<std::string>,
/// Event<Vector2>...), the method gets the event's value.
template <>
struct FieldCodec<Event<>> {
  static void Read(const Json& j, Event<>& out, PrefabContext& ctx);
};

namespace detail {

/// The value an event carries, as a method bound in data receives it.
using EventArg = std::variant<std::monostate, bool, std::int64_t, double, std::string, Vector2>;

/// An event value as the argument a bound method is given.
template <class A>
EventArg ToEventArg(const A& value) {
  if constexpr (std::is_same_v<A, Vector2> || std::is_same_v<A, std::string> || std::is_same_v<A, bool>) {
    return value;
  } else if constexpr (std::is_integral_v<A>) {
    return static_cast<std::int64_t>(value);
  } else {
    static_assert(std::is_floating_point_v<A>, "events carry numbers, truth values, texts or 2-vectors");
    return static_cast<double>(value);
  }
}

/// One bound call: the component, its method binder and, for a fixed argument, the call made.
struct EventCall {
  Ref<Component> target;
  MethodBinder binder;
  std::function<void(Component&)> fixed;
  std::string where;
};

/// Reads and checks the calls of `j`; `sample` is a value of the event's type, used to check
/// that each dynamic call's method can take it.
std::vector<EventCall> ReadEventCalls(const Json& j, const EventArg& sample, PrefabContext& ctx);

/// Makes the call with `value` (read as the method's argument); misfits are logged.
void InvokeEventCall(const EventCall& call, const EventArg& value);

}  // namespace detail

template <class A>
struct FieldCodec<Event<A>> {
  static void Read(const Json& j, Event<A>& out, PrefabContext& ctx) {
    for (detail::EventCall& call : detail::ReadEventCalls(j, detail::ToEventArg(A{}), ctx)) {
      out.Add([call = std::move(call)](A value) { detail::InvokeEventCall(call, detail::ToEventArg(value)); });
    }
  }
};

}  // namespace platform
