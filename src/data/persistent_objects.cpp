/*
 * Instantiates the run-long objects from their prefabs. A registered DataController stands for the
 * whole set: when one exists nothing is created, and the other objects are not checked one by one.
 */
#include "data/persistent_objects.h"

#include "data/data_controller.h"
#include "platform/core/resources.h"

namespace game {

using namespace platform;

void CreatePersistentObjects() {
  static constexpr const char* kPersistent[] = {"Persistent/DataController", "Persistent/CheckResolution",
                                                "Persistent/MyFirebase", "Persistent/AppOpenAdManager",
                                                "Persistent/Sounds"};
  if (DataController::instance) return;
  for (const char* path : kPersistent) Instantiate(Resources::Load<Prefab>(path));
}

}  // namespace game
