#pragma once
// Scripted fakes of the outside services for tests: each records the calls it gets and
// answers what the test set. Install one with `Network::service.Install(...)`; the next
// Engine empties the slot again.

#include <memory>
#include <string>
#include <vector>

#include "platform/services/reachability.h"
#include "platform/services/url_opener.h"
#include "platform/services/vibration.h"

namespace testing_support {

/// Answers every question with `reachability` and counts the questions.
class FakeReachability : public platform::ReachabilityService {
 public:
  platform::NetworkReachability reachability = platform::NetworkReachability::ReachableViaLocalAreaNetwork;
  int queries = 0;
  platform::NetworkReachability GetReachability() override {
    ++queries;
    return reachability;
  }
};

/// Records each address handed over and answers `result`.
class FakeUrlOpener : public platform::UrlOpener {
 public:
  std::vector<std::string> opened;
  bool result = true;
  bool Open(const std::string& url) override {
    opened.push_back(url);
    return result;
  }
};

/// Counts the vibrations.
class FakeVibration : public platform::VibrationService {
 public:
  int peeks = 0;
  void VibratePeek() override { ++peeks; }
};

/// Installs a fresh fake of type F in `slot` and returns it for the test to script.
template <class F, class Slot>
F& InstallFake(Slot& slot) {
  return slot.Install(std::make_shared<F>());
}

}  // namespace testing_support
