// Reachability from the interfaces, the --network override, and the fixed service.
#include "platform/services/network.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace platform {
namespace {

// Feeds hand-made interface lists to the classifier and text to the override parser, then compares
// the real machine's reading with the classifier's answer. The right answer for an unknown machine
// cannot be written down, so that test checks only that the listing, the direct reading and the
// system service agree. The fixed service simply returns the value it was last given.
TEST(Network, ClassifiesInterfaces) {
    // Going by the values used here, the three flags after the name mean up, loopback and has an
    // address.
    const InterfaceInfo lo{"lo", true, true, true};
    const InterfaceInfo eth{"eth0", true, false, true};
    const InterfaceInfo ethDown{"eth0", false, false, true};
    const InterfaceInfo ethNoAddress{"enp3s0", true, false, false};
    const InterfaceInfo wlan{"wlan0", true, false, true};
    const InterfaceInfo wwan{"wwan0", true, false, true};
    const InterfaceInfo ppp{"ppp0", true, false, true};
    const InterfaceInfo rmnet{"rmnet_data0", true, false, true};
    const InterfaceInfo wwanDown{"wwan0", false, false, true};
    // An interface counts only when it is up, is not loopback and has an address. The wwan, ppp
    // and rmnet names then count as Carrier, and the eth and wlan names as LocalNetwork.
    // LocalNetwork wins in either order: {wwan, wlan} and {wlan, wwan} give the same result. The
    // loopback flag outranks the name, so a loopback "ppp9" still gives None.
    const struct {
        const char* name;
        std::vector<InterfaceInfo> interfaces;
        Reachability expected;
    } cases[] = {
        {"nothing", {}, Reachability::None},
        {"loopback only", {lo}, Reachability::None},
        {"cable", {lo, eth}, Reachability::LocalNetwork},
        {"wifi", {wlan}, Reachability::LocalNetwork},
        {"cable down", {lo, ethDown}, Reachability::None},
        {"cable without address", {ethNoAddress}, Reachability::None},
        {"modem", {lo, wwan}, Reachability::Carrier},
        {"ppp", {ppp}, Reachability::Carrier},
        {"rmnet", {rmnet}, Reachability::Carrier},
        {"modem down", {wwanDown}, Reachability::None},
        {"modem and wifi", {wwan, wlan}, Reachability::LocalNetwork},
        {"wifi and modem", {wlan, wwan}, Reachability::LocalNetwork},
        {"loopback named like a modem", {{"ppp9", true, true, true}}, Reachability::None},
    };
    for (const auto& c : cases) EXPECT_EQ(classifyInterfaces(c.interfaces), c.expected) << c.name;
}

TEST(Network, ParsesTheOverride) {
    // The match is exact: capitals, a trailing space or a shortened word give no value. That
    // differs from "none", which is a valid override meaning offline.
    const struct {
        const char* text;
        std::optional<Reachability> expected;
    } cases[] = {
        {"none", Reachability::None},   {"carrier", Reachability::Carrier}, {"lan", Reachability::LocalNetwork},
        {"", std::nullopt},             {"LAN", std::nullopt},              {"wifi", std::nullopt},
        {"lan ", std::nullopt},         {"non", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(parseReachability(c.text), c.expected) << '"' << c.text << '"';
    // toString() must produce the very words the parser accepts, so changing a word in one means
    // changing it in the other.
    for (Reachability r : {Reachability::None, Reachability::Carrier, Reachability::LocalNetwork}) {
        EXPECT_EQ(parseReachability(toString(r)), r);
    }
}

// Also holds on a machine with no interfaces: the loops have nothing to compare, and the readings
// must then be None.
TEST(Network, MachineReadingMatchesItsInterfaces) {
    const auto interfaces = listInterfaces();
    EXPECT_EQ(std::count_if(interfaces.begin(), interfaces.end(), [](const InterfaceInfo& i) { return i.name.empty(); }),
              0);
    // One entry per interface even though the system lists one per address.
    for (std::size_t i = 0; i < interfaces.size(); ++i) {
        for (std::size_t j = i + 1; j < interfaces.size(); ++j) EXPECT_NE(interfaces[i].name, interfaces[j].name);
    }
    EXPECT_EQ(readReachability(), classifyInterfaces(interfaces));
    EXPECT_EQ(SystemNetworkService().reachability(), classifyInterfaces(interfaces));
}

TEST(Network, FixedServiceAnswersWhatItWasTold) {
    FixedNetworkService net(Reachability::Carrier);
    EXPECT_EQ(net.reachability(), Reachability::Carrier);
    net.set(Reachability::None);
    EXPECT_EQ(net.reachability(), Reachability::None);
}

}  // namespace
}  // namespace platform
