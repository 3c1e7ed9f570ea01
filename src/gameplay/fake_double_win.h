#pragma once
// A holder like WinDouble that a message can switch off: "2winDouble" carries the id of the one
// holder that keeps catching; every other holder stops.

#include <any>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/reflect.h"

namespace game {

class FakeDoubleWin : public platform::Component {
 public:
  /// The topic holders listen to.
  static inline const std::string winDouble = "2winDouble";

  int id = 0;
  platform::Ref<platform::Transform> pos;

  void OnEnable() override;
  void OnDisable() override;
  void OnTriggerEnter(platform::Collider* other) override;
  /// The topic's handler: `da` holds an int, the id of the holder that keeps catching.
  void offObject(const std::any& da);
  /// True once a message named another holder.
  bool IsReturn() const { return isReturn; }

  static void Reflect(platform::TypeBuilder<FakeDoubleWin>& t);

 private:
  bool isReturn = false;
};

}  // namespace game
