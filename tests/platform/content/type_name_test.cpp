// Content messages name component types the way authors write them in content, never by the
// compiler's internal spelling.
#include <gtest/gtest.h>

#include <string>
#include <typeinfo>

#include "platform/content/registry.h"
#include "platform/paths/waypoint_path.h"
#include "platform/physics/collider.h"
#include "support/engine_fixture.h"
#include "support/probe.h"

using namespace platform;
using namespace testsupport;

namespace {

// Wants any collider; Collider itself is a base class content never names.
struct ShapeUser : Component {
    Ref<Collider> shape;
};

// A component type no registry table ever lists.
struct NeverListed : Component {};

// Types must be registered before a scene that names them is loaded, so this set-up adds them
// first and then runs the base one.
class TypeNames : public EngineFixture {
protected:
    void SetUp() override {
        registerProbeTypes();
        registerPathTypes(Registry::instance());
        // Set-up runs again for each test while the registry lives on, so the type is added just
        // the first time.
        if (!Registry::instance().find("ShapeUser"))
            Registry::instance().add<ShapeUser>("ShapeUser").field("shape", &ShapeUser::shape);
        EngineFixture::SetUp();
    }
};

// "#road" does lead to an object, but that object has a Probe and no WaypointPath, so the failure
// is about the type and not about a missing id.
TEST_F(TypeNames, AWrongTypedReferenceNamesTheRegisteredType) {
    const std::string error = tryLoad(R"({"objects":[
      {"name":"Car","components":[{"type":"PathFollower","path":"#road"}]},
      {"name":"Road","id":"road","components":[{"type":"Probe","stepHooks":false}]}]})");
    ASSERT_FALSE(error.empty()) << "a path follower given an object without a WaypointPath is refused";
    EXPECT_NE(error.find("/Car"), std::string::npos) << error;
    EXPECT_NE(error.find("path"), std::string::npos) << error;
    EXPECT_NE(error.find("(WaypointPath)"), std::string::npos) << error;
    EXPECT_EQ(error.find(typeid(WaypointPath).name()), std::string::npos) << "no compiler spelling: " << error;
    EXPECT_EQ(error.find("platform::"), std::string::npos) << "the registered name, not the C++ one: " << error;
}

// Collider has no registered name to show, so the message falls back to the qualified C++ name.
// The raw typeid name, such as N8platform8ColliderE with GCC or Clang, must not leak through.
TEST_F(TypeNames, AnUnregisteredFieldTypeIsNamedInPlainCpp) {
    const std::string error = tryLoad(R"({"objects":[
      {"name":"User","components":[{"type":"ShapeUser","shape":"#empty"}]},
      {"name":"Empty","id":"empty"}]})");
    ASSERT_FALSE(error.empty());
    EXPECT_NE(error.find("platform::Collider"), std::string::npos) << error;
    EXPECT_EQ(error.find(typeid(Collider).name()), std::string::npos) << "no compiler spelling: " << error;
}

TEST(RegistryNameOf, RegisteredNameFirstThenPlainCpp) {
    registerPathTypes(Registry::instance());
    EXPECT_EQ(Registry::instance().nameOf(typeid(WaypointPath)), "WaypointPath");
    // With no registry entry, the name is the readable C++ one, including the unnamed namespace
    // this struct sits in.
    EXPECT_EQ(Registry::instance().nameOf(typeid(NeverListed)), "(anonymous namespace)::NeverListed");
}

}  // namespace
