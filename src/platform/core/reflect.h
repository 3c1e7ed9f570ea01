#pragma once
// Forward declarations for components that describe themselves to the registry:
//   static void Reflect(platform::TypeBuilder<MyComponent>& t);
// and for enums readable by name in data:
//   template <> struct platform::EnumNames<Mode> { static constexpr std::array names{"A", "B"}; };

#include <array>

namespace platform {

template <class T>
class TypeBuilder;

/// Specialise with `static constexpr std::array names{...}` to read an enum by name.
template <class E>
struct EnumNames;

}  // namespace platform
