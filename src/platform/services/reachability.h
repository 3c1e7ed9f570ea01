#pragma once
// Whether the internet can be reached, as the game asks before actions that need it. The
// local service looks at the machine's routes; tests install the scripted one; game code asks
// the Network facade and never knows which is installed.

#include <memory>
#include <string>

#include "platform/core/statics.h"

namespace platform {

enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

class ReachabilityService {
 public:
  virtual ~ReachabilityService() = default;
  /// The current state; cheap enough to ask before every action.
  virtual NetworkReachability GetReachability() = 0;
};

/// Reachable (over the local network) when the system has a route that is up and does not go
/// through the loopback interface; always unreachable when forced offline (--offline).
class LocalReachability : public ReachabilityService {
 public:
  /// With `forceOffline` the network always reads as unreachable.
  explicit LocalReachability(bool forceOffline = false) : forceOffline_(forceOffline) {}
  NetworkReachability GetReachability() override;

  /// Reads the text of /proc/net/route and /proc/net/ipv6_route: true when one of them lists
  /// a route that is up through an interface other than "lo" (IPv6 link-local and multicast
  /// routes do not count, every interface has them).
  static bool HasNonLoopbackRoute(const std::string& ipv4Routes, const std::string& ipv6Routes);

 private:
  bool forceOffline_;
};

/// A fake for tests: answers what the test set and counts the questions.
class ScriptedReachability : public ReachabilityService {
 public:
  /// What every question is answered.
  NetworkReachability reachability = NetworkReachability::ReachableViaLocalAreaNetwork;
  /// How many questions were asked.
  int queries = 0;
  NetworkReachability GetReachability() override {
    ++queries;
    return reachability;
  }
};

/// The installed reachability service of this run (a scripted one, reachable, until the app
/// installs the local one; every new engine starts over).
class Network {
 public:
  /// Whether the internet can be reached now, as the installed service says.
  static NetworkReachability GetInternetReachability();
  /// Installs `service` (shared with the caller); null puts the scripted default back.
  static void Install(std::shared_ptr<ReachabilityService> service);
  /// The installed service (the scripted default when none was installed).
  static ReachabilityService& GetService();
  /// Installs a fresh scripted service and returns it.
  static ScriptedReachability& InstallFake();

 private:
  static inline Static<std::shared_ptr<ReachabilityService>> service_{};
};

}  // namespace platform
