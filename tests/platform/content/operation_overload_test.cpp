// Operations sharing a name: the call's argument picks which one runs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/content/registry.h"
#include "platform/core/scene.h"
#include "support/engine_fixture.h"

using namespace platform;

namespace {

// Checks how an operation is chosen when several share one name. The component offers three
// methods as "Aim", taking nothing, an int and a string, and each notes in `calls` that it ran and
// with what. One test asks findOperation directly; the other loads a scene, goes through invoke
// and callFirstAnswering, and reads `calls` back.
struct Turret : Component {
    std::vector<std::string> calls;
    void Aim() { calls.push_back("none"); }
    void AimAt(int i) { calls.push_back("int " + std::to_string(i)); }
    void AimText(std::string s) { calls.push_back("text " + s); }
};

// The registry is one shared instance and both tests come here, so the type is added once and
// found afterwards. The order of the op calls matters: a lookup by name alone gives the first.
const TypeInfo& turretType() {
    Registry& r = Registry::instance();
    if (!r.find("OverloadTurret"))
        r.add<Turret>("OverloadTurret").op("Aim", &Turret::Aim).op("Aim", &Turret::AimAt).op("Aim", &Turret::AimText);
    return *r.find("OverloadTurret");
}

class OperationOverload : public testsupport::EngineFixture {};

TEST(OperationByArgument, TheExactKindWinsThenOneThatCanTakeIt) {
    const TypeInfo& t = turretType();
    struct Case {
        OpArg given;
        ArgKind picked;
    };
    const Case cases[] = {
        {OpArg{}, ArgKind::None},
        {OpArg{3}, ArgKind::Int},
        {OpArg{std::string("x")}, ArgKind::String},
        {OpArg{2.5f}, ArgKind::Int},     // no float one: the int one takes a number
        {OpArg{true}, ArgKind::None},    // nothing takes a bool: the one that ignores it
    };
    for (const Case& c : cases) {
        const Operation* op = findOperation(&t, "Aim", c.given);
        ASSERT_TRUE(op);
        EXPECT_EQ(op->arg, c.picked) << "given kind " << static_cast<int>(argKindOf(c.given));
    }
    EXPECT_EQ(findOperation(&t, "Aim")->arg, ArgKind::None) << "by name alone: the first";
    EXPECT_EQ(findOperation(&t, "Missing", OpArg{1}), nullptr);
}

TEST_F(OperationOverload, ScheduledAndNamedCallsReachTheOverloadOfTheirArgument) {
    turretType();
    load(R"({"objects":[{"name":"T","components":[{"type":"OverloadTurret"}]}]})");
    Turret* t = obj("T")->getComponent<Turret>();
    t->invoke("Aim", 0.0, 7);
    t->invoke("Aim", 0.0);
    // Stepping a frame lets the two scheduled calls run before the direct one below, so the
    // expected list keeps the order in which the calls were made.
    step();
    EXPECT_TRUE(callFirstAnswering(*obj("T"), "Aim", std::string("left")));
    EXPECT_EQ(t->calls, (std::vector<std::string>{"int 7", "none", "text left"}));
}

}  // namespace
