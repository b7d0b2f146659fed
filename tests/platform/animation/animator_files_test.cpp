// The files animator fields name: the one name -> file rule the animator loads by and the
// content check reads by, and the references a field's value gives.
#include <gtest/gtest.h>

#include "platform/animation/animator_controller.h"
#include "platform/content/registry.h"
#include "support/case_names.h"

namespace {

using nlohmann::json;
using platform::ContentFileRef;

// Checks two rules with tables of cases: how an animator name becomes a file path, and which files
// a controller or avatar field value refers to. A name that could leave the animators folder maps
// to an empty path, and a field value holding such a name, an inline object or null gives no
// reference. The same value is fed to the codec of a single reference and to that of a list, which
// must agree except for the index. The last two tests cover the content check each reference
// carries and the registry hook that collects the references.
struct FileCase {
    const char* label;
    std::string name;
    std::string file;
};

class AnimatorFile : public ::testing::TestWithParam<FileCase> {};

TEST_P(AnimatorFile, NameToFileUnderTheContentFolder) { EXPECT_EQ(platform::animatorFile(GetParam().name), GetParam().file); }

INSTANTIATE_TEST_SUITE_P(Names, AnimatorFile,
                         ::testing::Values(FileCase{"plain name", "robot", "animators/robot.json"},
                                           FileCase{"name with its extension", "dino0_avatar.json", "animators/dino0_avatar.json"},
                                           FileCase{"path outside the folder", "../scenes/gameplay", ""},
                                           FileCase{"sub folder", "a/b", ""}, FileCase{"empty", "", ""}),
                         testsupport::NameFromLabel{});

struct RefCase {
    const char* label;
    json value;
    std::vector<std::pair<std::string, std::string>> refs;  // where, path
};

class AnimatorFieldFiles : public ::testing::TestWithParam<RefCase> {};

// Keeps only the two strings the tables state, so the lists compare by plain vector equality; the
// check a reference also carries is tested on its own.
std::vector<std::pair<std::string, std::string>> refsOf(const std::vector<ContentFileRef>& refs) {
    std::vector<std::pair<std::string, std::string>> out;
    for (const ContentFileRef& r : refs) out.emplace_back(r.where, r.path);
    return out;
}

TEST_P(AnimatorFieldFiles, NamesTheFilesOfFileValuesOnly) {
    std::vector<ContentFileRef> controllers, avatars;
    // The list codec needs an array, so the value is wrapped as its only element and "robot" is
    // reported at "[0]" rather than at "".
    platform::FieldCodec<std::vector<platform::AnimatorControllerRef>>::files(json::array({GetParam().value}), controllers);
    platform::FieldCodec<platform::AvatarRef>::files(GetParam().value, avatars);
    auto want = GetParam().refs;
    EXPECT_EQ(refsOf(avatars), want);
    for (auto& [where, path] : want) where = "[0]" + where;  // the array's element
    EXPECT_EQ(refsOf(controllers), want);
}

INSTANTIATE_TEST_SUITE_P(
    Values, AnimatorFieldFiles,
    ::testing::Values(RefCase{"file name", "robot", {{"", "animators/robot.json"}}},
                      RefCase{"inline object", json{{"name", "inline"}, {"parts", json::object()}}, {}},
                      RefCase{"null", nullptr, {}}, RefCase{"unsafe name", "../../etc/passwd", {}}),
    testsupport::NameFromLabel{});

TEST(AnimatorFieldFiles, TheCheckIsTheLoadersParse) {
    std::vector<ContentFileRef> refs;
    platform::FieldCodec<platform::AvatarRef>::files("robot_avatar", refs);
    ASSERT_EQ(refs.size(), 1u);
    EXPECT_EQ(refs[0].check(json{{"name", "a"}, {"parts", {{"Body", "Body"}}}}), "");
    // A part must map to a string, so the number 3 is refused and the message has to name the
    // part; an empty string from check means accepted.
    EXPECT_NE(refs[0].check(json{{"parts", {{"Body", 3}}}}).find("Body"), std::string::npos);
}

TEST(AnimatorFieldFiles, TheRegistryCarriesTheHookForFileFieldsOnly) {
    struct Holder : platform::Component {
        platform::AvatarRef avatar;
        std::vector<platform::AnimatorControllerRef> many;
        float speed = 1.0f;
    };
    platform::TypeInfo info;
    platform::TypeBuilder<Holder>(info).field("avatar", &Holder::avatar).field("many", &Holder::many).field("speed", &Holder::speed);
    EXPECT_TRUE(info.field("avatar")->files);
    EXPECT_TRUE(info.field("many")->files);
    EXPECT_FALSE(info.field("speed")->files);
}

}  // namespace
