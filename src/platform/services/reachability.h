#pragma once
// Whether the internet can be reached, as the game asks before actions that need it. The
// app installs the local service, which looks at the machine's routes; tests install a
// scripted fake; game code asks the Network facade and never knows which is installed.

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

/// What answers while no service is installed: nothing can be reached.
class NullReachability : public ReachabilityService {
 public:
  NetworkReachability GetReachability() override { return NetworkReachability::NotReachable; }
};

/// The reachability service of this run; every new engine starts with none installed.
class Network {
 public:
  /// The installed service: the app installs LocalReachability, tests a scripted fake.
  static inline ServiceSlot<ReachabilityService> service{std::make_shared<NullReachability>()};
  /// Whether the internet can be reached now, as the installed service says.
  static NetworkReachability GetInternetReachability() { return service.Get().GetReachability(); }
};

}  // namespace platform
