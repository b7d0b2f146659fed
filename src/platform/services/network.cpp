// Whether the machine can reach a network, read from its interfaces or forced from the command line.
#include "platform/services/network.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <map>
#include <vector>

namespace platform {
namespace {

// Works out reachability in two steps: the system's address list is folded into one record per
// interface, then those records are reduced to a single answer. The second step depends only on
// the span it is given, so it also works on made-up interfaces. No packet is sent: the answer
// reflects how the interfaces are set up, not whether a remote host replies.
bool isCarrierName(std::string_view name) {
    for (std::string_view prefix : {"wwan", "ppp", "rmnet"}) {
        if (name.starts_with(prefix)) return true;
    }
    return false;
}

// Link-local addresses appear on any cable or radio with nothing behind it, so they do not
// mean the network is reachable.
bool isRoutable(const sockaddr* addr) {
    if (addr->sa_family == AF_INET) {
        const auto* in = reinterpret_cast<const sockaddr_in*>(addr);
        const std::uint32_t a = ntohl(in->sin_addr.s_addr);
        return (a >> 16) != 0xA9FEu && a != 0;  // not 169.254/16, not 0.0.0.0
    }
    if (addr->sa_family == AF_INET6) {
        const auto* in6 = reinterpret_cast<const sockaddr_in6*>(addr);
        const auto& b = in6->sin6_addr.s6_addr;
        // fe80::/10 fixes just the top two bits of the second byte, so fe80 to febf match: 0xbf &
        // 0xc0 is 0x80, while 0xc0 stays 0xc0.
        const bool linkLocal = b[0] == 0xfe && (b[1] & 0xc0) == 0x80;
        const bool allZero = std::all_of(std::begin(b), std::end(b), [](std::uint8_t x) { return x == 0; });
        return !linkLocal && !allZero;
    }
    return false;
}

}  // namespace

Reachability classifyInterfaces(std::span<const InterfaceInfo> interfaces) {
    bool carrier = false;
    for (const InterfaceInfo& i : interfaces) {
        if (!i.up || i.loopback || !i.hasAddress) continue;
        // One usable non-carrier interface settles it, whatever the order: wwan0 alone gives
        // Carrier, wwan0 with eth0 gives LocalNetwork.
        if (!isCarrierName(i.name)) return Reachability::LocalNetwork;
        carrier = true;
    }
    return carrier ? Reachability::Carrier : Reachability::None;
}

std::vector<InterfaceInfo> listInterfaces() {
    std::vector<InterfaceInfo> result;
    ifaddrs* list = nullptr;
    // A failed call yields an empty list, which classifyInterfaces turns into None.
    if (getifaddrs(&list) != 0) return result;
    // getifaddrs gives one entry per address; fold them into one per interface.
    std::map<std::string, InterfaceInfo> byName;
    for (const ifaddrs* a = list; a; a = a->ifa_next) {
        if (!a->ifa_name) continue;
        InterfaceInfo& info = byName[a->ifa_name];
        info.name = a->ifa_name;
        info.up = info.up || ((a->ifa_flags & IFF_UP) && (a->ifa_flags & IFF_RUNNING));
        info.loopback = info.loopback || (a->ifa_flags & IFF_LOOPBACK);
        // An entry may carry no address at all, so the pointer is tested before isRoutable reads
        // the family.
        if (a->ifa_addr && isRoutable(a->ifa_addr)) info.hasAddress = true;
    }
    freeifaddrs(list);
    for (auto& [name, info] : byName) result.push_back(std::move(info));
    return result;
}

Reachability readReachability() {
    const std::vector<InterfaceInfo> interfaces = listInterfaces();
    return classifyInterfaces(interfaces);
}

std::optional<Reachability> parseReachability(std::string_view text) {
    if (text == "none") return Reachability::None;
    if (text == "carrier") return Reachability::Carrier;
    if (text == "lan") return Reachability::LocalNetwork;
    return std::nullopt;
}

std::string_view toString(Reachability reachability) {
    switch (reachability) {
        case Reachability::None: return "none";
        case Reachability::Carrier: return "carrier";
        case Reachability::LocalNetwork: return "lan";
    }
    return "none";
}

}  // namespace platform
