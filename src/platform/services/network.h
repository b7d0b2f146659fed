// Whether the machine can reach a network, read from its interfaces or forced from the command line.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class Reachability { None, Carrier, LocalNetwork };

// One network interface as the reachability check sees it.
struct InterfaceInfo {
    std::string name;
    bool up = false;        // administratively up and with a carrier
    bool loopback = false;
    bool hasAddress = false;  // a routable IPv4 or IPv6 address (link-local ones do not count)
};

// The reachability a set of interfaces gives: any usable non-carrier interface is LocalNetwork,
// else a usable wwan*/ppp*/rmnet* one is Carrier, else None.
Reachability classifyInterfaces(std::span<const InterfaceInfo> interfaces);
// The machine's interfaces right now (one system call; not meant for every frame).
std::vector<InterfaceInfo> listInterfaces();
// The machine's reachability right now.
Reachability readReachability();
// Parses the --network override: "none", "carrier" or "lan".
std::optional<Reachability> parseReachability(std::string_view text);
// "none", "carrier" or "lan".
std::string_view toString(Reachability reachability);

// Where the game asks whether it is online.
class NetworkService {
public:
    virtual ~NetworkService() = default;
    // The current reachability.
    virtual Reachability reachability() const = 0;
};

// Reads the machine's interfaces on every call.
class SystemNetworkService : public NetworkService {
public:
    Reachability reachability() const override { return readReachability(); }
};

// Answers a fixed value: the --network override, and tests.
class FixedNetworkService : public NetworkService {
public:
    explicit FixedNetworkService(Reachability value) : value_(value) {}
    Reachability reachability() const override { return value_; }
    // Changes the answer.
    void set(Reachability value) { value_ = value; }

private:
    Reachability value_;
};

}  // namespace platform
