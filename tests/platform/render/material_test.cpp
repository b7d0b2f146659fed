// Materials: sharing by name, in-place redefinition, re-skinning, authored MaterialSet checks.
#include <gtest/gtest.h>

#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "render_fixture.h"
#include "support/case_names.h"

namespace platform {
namespace {

// Loads scenes that define materials by name and checks what the renderers and the frame plan then
// see. Materials live in MaterialLibrary::instance(), and renderers that name the same one get the
// same object, so a change made through the library shows up on each of them without touching the
// renderers. Tests that read the plan must step after a change, as the plan is built per frame.
// The parameterised part feeds faulty material entries to the loader and checks the error text.
class RenderMaterial : public testsupport::RenderFixture {};

// RobotA and RobotB share both mesh and material, which is what lets them be drawn as one batch.
// Road has its own material, with the scale and tiling fields filled in.
const char* kTwoRobots = R"({"objects": [
  {"name": "Set", "components": [{"type": "MaterialSet", "materials": [
      {"name": "mt-livery", "texture": "character0", "color": [1, 1, 1]},
      {"name": "mt-road", "texture": "asphalt", "worldScale": 8, "tiling": [2, 1]}]}]},
  {"name": "Cam", "tag": "MainCamera", "position": [0, 2, -10], "components": [{"type": "Camera"}]},
  {"name": "RobotA", "position": [-1, 0, 0], "components": [{"type": "MeshRenderer", "mesh": "capsule", "material": "mt-livery"}]},
  {"name": "RobotB", "position": [1, 0, 0], "components": [{"type": "MeshRenderer", "mesh": "capsule", "material": "mt-livery"}]},
  {"name": "Road", "components": [{"type": "MeshRenderer", "mesh": "plane", "material": "mt-road"}]}
]})";

TEST_F(RenderMaterial, RenderersNamingOneMaterialShareIt) {
    load(kTwoRobots);
    step();
    auto* a = component<MeshRenderer>("RobotA");
    auto* b = component<MeshRenderer>("RobotB");
    ASSERT_TRUE(a && b);
    // This compares pointers: both must hold the very same object, not two equal ones.
    EXPECT_EQ(a->material(), b->material());
    EXPECT_EQ(a->material()->mainTexture()->name(), "character0");
    const MaterialPtr road = MaterialLibrary::instance().get("mt-road");
    ASSERT_TRUE(road);
    EXPECT_FLOAT_EQ(road->worldScale(), 8.0f);
    EXPECT_EQ(road->tiling(), glm::vec2(2, 1));
}

TEST_F(RenderMaterial, ChangingTheTextureReskinsEveryRenderer) {
    load(kTwoRobots);
    step();
    // The change is made on the library's material; neither robot is told about it.
    ASSERT_TRUE(MaterialLibrary::instance().get("mt-livery")->setMainTexture(std::string_view("character2")));
    step();
    EXPECT_EQ(component<MeshRenderer>("RobotA")->material()->mainTexture()->name(), "character2");
    EXPECT_EQ(component<MeshRenderer>("RobotB")->material()->mainTexture()->name(), "character2");
    // Both robots still draw in one instanced batch, now with the new texture.
    int robotBatches = 0;
    // Looks for the livery among all the batches. One batch holding 2 instances is expected; had
    // the new skin split the robots apart, there would be two batches of 1.
    for (const InstanceBatch& batch : render->lastPlan().batches)
        if (batch.material->name() == "mt-livery") {
            ++robotBatches;
            EXPECT_EQ(batch.instances.size(), 2u);
            EXPECT_EQ(batch.material->mainTexture()->name(), "character2");
        }
    EXPECT_EQ(robotBatches, 1);
    // An unknown texture name is refused with false, and the material keeps the texture it had.
    EXPECT_FALSE(MaterialLibrary::instance().get("mt-livery")->setMainTexture(std::string_view("no-such-texture")));
    EXPECT_EQ(MaterialLibrary::instance().get("mt-livery")->mainTexture()->name(), "character2");
}

TEST_F(RenderMaterial, RedefiningAMaterialUpdatesItInPlace) {
    load(kTwoRobots);
    step();
    const MaterialPtr before = component<MeshRenderer>("RobotA")->material();
    MaterialDef def;
    def.name = "mt-livery";
    def.texture = "character1";
    def.color = {0.5f, 0.5f, 0.5f};
    // Defining a name that already exists must rewrite that object and return the same pointer. A
    // new object would leave the renderers with the old look. RobotB is checked below although the
    // pointer came from RobotA.
    EXPECT_EQ(MaterialLibrary::instance().define(def), before);
    EXPECT_EQ(component<MeshRenderer>("RobotB")->material()->mainTexture()->name(), "character1");
    EXPECT_EQ(component<MeshRenderer>("RobotB")->material()->color(), Color(0.5f, 0.5f, 0.5f));
}

TEST_F(RenderMaterial, ASharedMaterialKeepsItsRunTimeSkinAcrossSceneLoads) {
    const char* kShopScene = R"({"objects": [{"name": "Set", "components": [{"type": "MaterialSet", "materials": [
        {"name": "mt-shared-skin", "texture": "character0", "shared": true}]}]}]})";
    load(kShopScene);
    step();
    // The scene authors character0, so character2 exists only as a run-time change.
    ASSERT_TRUE(MaterialLibrary::instance().get("mt-shared-skin")->setMainTexture(std::string_view("character2")));
    // Loading the scene again defines the material with character0 once more. Because it is marked
    // shared, the definition must not overwrite the skin, unlike the plain define() in the test
    // above, which replaces the texture.
    load(kShopScene);  // the next scene defines it again
    step();
    EXPECT_EQ(MaterialLibrary::instance().get("mt-shared-skin")->mainTexture()->name(), "character2");
}

TEST_F(RenderMaterial, UnknownMaterialFallsBackUntilDefined) {
    load(R"({"objects": [{"name": "Box", "components": [{"type": "MeshRenderer", "material": "mt-later"}]}]})");
    step();
    auto* box = component<MeshRenderer>("Box");
    // A renderer naming an undefined material still loads and gets the library's fallback, so
    // material() gives something to draw with.
    EXPECT_EQ(box->material(), MaterialLibrary::instance().fallback());
    MaterialDef def;
    def.name = "mt-later";
    const MaterialPtr later = MaterialLibrary::instance().define(def);
    // No step or reload comes between define() and this check, so the box must pick up the new
    // material the next time it is asked.
    EXPECT_EQ(box->material(), later);
}

// entry is the raw JSON for one element of the materials array, and expected is a piece of text
// the error has to contain, such as the bad value or key.
struct BadMaterialCase {
    const char* label;
    const char* entry;
    const char* expected;
};

class RenderMaterialSetErrors : public testsupport::RenderFixture, public ::testing::WithParamInterface<BadMaterialCase> {};

TEST_P(RenderMaterialSetErrors, RefusesTheSceneNamingTheFault) {
    // The closing text ends, in order, the materials array, the component, the components array,
    // the object, the objects array and the document. Entries are therefore written without a
    // trailing comma.
    const std::string json = std::string(R"({"objects": [{"name": "Set", "components": [{"type": "MaterialSet", "materials": [)") +
                             GetParam().entry + "]}]}]}";
    // If the load succeeded and gave no error text, both searches below would find nothing and
    // fail, so a scene that is wrongly accepted is caught too.
    const std::string error = tryLoad(json);
    EXPECT_NE(error.find(GetParam().expected), std::string::npos) << error;
    // Besides the faulty value, the message must name the field it sits in, so an author can find
    // it in the scene.
    EXPECT_NE(error.find("materials"), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(Render, RenderMaterialSetErrors,
                         ::testing::Values(BadMaterialCase{"unknown texture", R"({"name": "x", "texture": "plaid"})", "plaid"},
                                           BadMaterialCase{"no name", R"({"texture": "asphalt"})", "name"},
                                           BadMaterialCase{"unknown key", R"({"name": "x", "colour": [1, 0, 0]})", "colour"},
                                           BadMaterialCase{"world scale not a number", R"({"name": "x", "worldScale": "big"})",
                                                           "worldScale"},
                                           BadMaterialCase{"entry not an object", R"("asphalt")", "material"}),
                         testsupport::NameFromLabel());

}  // namespace
}  // namespace platform
