/*
 * Judges whether the machine is online from the kernel's routing tables, without sending any
 * traffic. Both tables are read afresh on every query that is not forced offline, and one usable
 * route in either is enough. Text without such a route, empty text included, counts as
 * unreachable.
 */
#include "platform/services/reachability.h"

#include <cstdlib>
#include <sstream>

#include "platform/core/resources.h"

namespace platform {

namespace {

constexpr unsigned long kRouteUp = 0x1;

bool AnyIpv4Route(const std::string& text) {
  std::istringstream in(text);
  std::string line;
  std::getline(in, line);  // the column titles
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string iface, destination, gateway, flags;
    if (!(fields >> iface >> destination >> gateway >> flags)) continue;
    // The flags column is hexadecimal: "0003" has the up bit set and counts, "0002" does not.
    if (iface != "lo" && (std::strtoul(flags.c_str(), nullptr, 16) & kRouteUp)) return true;
  }
  return false;
}

bool AnyIpv6Route(const std::string& text) {
  std::istringstream in(text);
  std::string line;
  // Unlike the IPv4 table, this one has no title line, so the first line is already a route.
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string destination, prefix, source, sourcePrefix, nextHop, metric, refs, use, flags, iface;
    if (!(fields >> destination >> prefix >> source >> sourcePrefix >> nextHop >> metric >> refs >> use >> flags >>
          iface)) {
      continue;
    }
    if (iface == "lo" || !(std::strtoul(flags.c_str(), nullptr, 16) & kRouteUp)) continue;
    // Addresses are written as plain hex digits without colons, so a text prefix is enough:
    // "fe80..." is link-local and "ff02..." multicast, while "2001..." goes on to count.
    if (destination.compare(0, 3, "fe8") == 0 || destination.compare(0, 2, "ff") == 0) continue;
    return true;
  }
  return false;
}

}  // namespace

bool LocalReachability::HasNonLoopbackRoute(const std::string& ipv4Routes, const std::string& ipv6Routes) {
  return AnyIpv4Route(ipv4Routes) || AnyIpv6Route(ipv6Routes);
}

NetworkReachability LocalReachability::GetReachability() {
  if (forceOffline_) return NetworkReachability::NotReachable;
  std::string ipv4, ipv6;
  ResourceCache::ReadFile("/proc/net/route", ipv4);
  ResourceCache::ReadFile("/proc/net/ipv6_route", ipv6);
  return HasNonLoopbackRoute(ipv4, ipv6) ? NetworkReachability::ReachableViaLocalAreaNetwork
                                         : NetworkReachability::NotReachable;
}

}  // namespace platform
