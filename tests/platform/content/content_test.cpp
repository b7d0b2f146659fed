// Authored content: fields, references, templates, and one clear message per fault.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "platform/content/content_library.h"
#include "platform/services/log.h"
#include "support/case_names.h"
#include "support/engine_fixture.h"
#include "support/probe.h"

using namespace platform;
using namespace testsupport;

namespace {

// Feeds small scenes and template files to the content loader and checks either what gets built or
// the single message that refuses them. The Content tests load inline text into a running engine,
// and a shared probe log shows which components came to life. The ContentFiles tests work on
// ContentLibrary directly with a temporary folder, since they are about when template files are
// read and what is reported. Spawner adds a template field to Probe, so templates are reached the
// way a scene names them; its type has to be registered before such a scene is checked.
struct Spawner : Probe {
    TemplateRef prefab;
};

void registerSpawner() {
    registerProbeTypes();
    // The registry is shared by the whole process while SetUp calls this before each test, so the
    // flag lets the type be added once.
    static bool registered = false;
    if (!registered) {
        registered = true;
        Registry::instance().add<Spawner>("Spawner").field("prefab", &Spawner::prefab);
    }
}

class Content : public EngineFixture {
protected:
    void SetUp() override {
        registerSpawner();
        // The log is also shared, so lines left by the previous test are dropped before the engine
        // starts.
        probeLog().clear();
        EngineFixture::SetUp();
    }
};

TEST_F(Content, FieldsAndReferencesAreFilledBeforeAnythingIsCreated) {
    // The first object refers to "#b" before B appears in the text, so references can only be
    // resolved once the ids are known. The same "#b" gives the object in other and its Probe
    // component in peer, by the type of the field.
    load(R"({"objects":[
      {"name":"A","id":"a","position":[1,2,3],"rotation":[0,90,0],"scale":[2,2,2],"tag":"manager","layer":3,
       "components":[{"type":"Probe","label":"x","counter":4,"number":2.5,"list":[1,2,3],"other":"#b","peer":"#b"}]},
      {"name":"B","id":"b","components":[{"type":"Probe","label":"y","peer":null}]}]})");
    SceneObject* a = obj("/A");
    Probe* p = a->getComponent<Probe>();
    EXPECT_EQ(p->label, "x");
    EXPECT_EQ(p->counter, 4);
    EXPECT_FLOAT_EQ(p->number, 2.5f);
    EXPECT_EQ(p->list, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(p->other.get(), obj("/B"));
    EXPECT_EQ(p->peer.get(), obj("/B")->getComponent<Probe>());
    EXPECT_EQ(a->tag(), "manager");
    EXPECT_EQ(a->layer(), 3);
    EXPECT_NEAR(a->transform().position().y, 2.0f, 1e-5);
    EXPECT_NEAR(a->transform().forward().x, 1.0f, 1e-5) << "yaw 90 turns forward to +x";
    EXPECT_NEAR(a->transform().lossyScale().x, 2.0f, 1e-5);
}

TEST_F(Content, SceneTemplatesAreCopiedWithTheirActiveState) {
    load(R"({"templates":{"coin":{"name":"Coin","active":false,"components":[{"type":"Probe","label":"coin","stepHooks":false}],
                                  "children":[{"name":"Shine","id":"s"}]}},
            "objects":[{"name":"Spawner","components":[{"type":"Probe","label":"sp","stepHooks":false}]}]})");
    std::string error;
    // The null second argument means no scene is searched, which leaves only template files.
    const Template* t = content.findTemplate("coin", nullptr, &error);
    ASSERT_EQ(t, nullptr) << "scene templates are found through the scene being loaded only";
    // Through a field, as the game does it.
    load(R"({"templates":{"coin":{"name":"Coin","active":false,"components":[{"type":"Probe","label":"coin","stepHooks":false}]}},
            "objects":[{"name":"S","components":[{"type":"Spawner","prefab":"coin"}]}]})");
    Spawner* s = obj("/S")->getComponent<Spawner>();
    ASSERT_TRUE(s->prefab);
    // Emptied again after loading, so that the first line below can only come from the copy.
    probeLog().clear();
    SceneObject* copy = instantiate(s->prefab, glm::vec3(5, 0, 0), glm::quat(1, 0, 0, 0));
    ASSERT_NE(copy, nullptr);
    EXPECT_FALSE(copy->activeSelf());
    EXPECT_TRUE(probeLog().empty()) << "an inactive copy is not created yet";
    copy->setActive(true);
    EXPECT_EQ(probeLog().front(), "coin:created");
    EXPECT_NEAR(copy->transform().position().x, 5.0f, 1e-5);
    SceneObject* under = instantiate(s->prefab, obj("/S"));
    EXPECT_EQ(under->parent(), obj("/S"));
}

TEST_F(Content, ATemplateNamesTheTagItsCopiesCarry) {
    load(R"({"templates":{"crate":{"name":"Crate","tag":"crate"},"plain":{"name":"Plain"}},
            "objects":[{"name":"S","components":[{"type":"Spawner","prefab":"crate"}]},
                       {"name":"T","components":[{"type":"Spawner","prefab":"plain"}]}]})");
    const TemplateRef crate = obj("/S")->getComponent<Spawner>()->prefab;
    const TemplateRef plain = obj("/T")->getComponent<Spawner>()->prefab;
    ASSERT_TRUE(crate && plain);
    EXPECT_EQ(crate.get()->tag(), "crate");
    EXPECT_EQ(instantiate(crate, glm::vec3(0), glm::quat(1, 0, 0, 0))->tag(), "crate");
    EXPECT_EQ(plain.get()->tag(), "Untagged");
    EXPECT_EQ(instantiate(plain, glm::vec3(0), glm::quat(1, 0, 0, 0))->tag(), plain.get()->tag());
}

// A null json means the text is too long for the table and comes from generatedCase, which picks
// it by label. mustMention lists fragments that have to appear in the message, such as the
// object's path and the field.
struct BadCase {
    const char* label;
    const char* json;
    std::vector<std::string> mustMention;
};

std::string generatedCase(const std::string& what);

class BadContent : public Content, public ::testing::WithParamInterface<BadCase> {};

TEST_P(BadContent, IsRefusedWithOneMessageAndBuildsNothing) {
    // This good scene is loaded first to show that a refusal leaves it standing; its own log lines
    // are then cleared, so a line found later means part of the refused scene was built.
    load(R"({"objects":[{"name":"Before","components":[{"type":"Probe","label":"before","stepHooks":false}]}]})");
    probeLog().clear();
    const std::string error = tryLoad(GetParam().json ? GetParam().json : generatedCase(GetParam().label));
    ASSERT_FALSE(error.empty()) << GetParam().label;
    EXPECT_EQ(error.find('\n'), std::string::npos) << "one line: " << error;
    EXPECT_NE(error.find("inline.json"), std::string::npos) << error;
    for (const std::string& m : GetParam().mustMention) EXPECT_NE(error.find(m), std::string::npos) << GetParam().label << ": " << error;
    EXPECT_TRUE(probeLog().empty()) << "nothing of the refused scene was built";
    EXPECT_NE(obj("/Before"), nullptr) << "the scene that was there stays";
}

INSTANTIATE_TEST_SUITE_P(
    Content, BadContent,
    ::testing::Values(
        BadCase{"syntax error", "{\"objects\":[\n{\"name\":\"A\",}]}", {"syntax error", "line 2"}},
        BadCase{"unknown type", R"({"objects":[{"name":"A","children":[{"name":"B","components":[{"type":"Nope"}]}]}]})",
                {"/A/B", "unknown component type", "Nope"}},
        BadCase{"unknown field", R"({"objects":[{"name":"A","components":[{"type":"Probe","labell":"x"}]}]})",
                {"/A", "labell", "unknown field"}},
        BadCase{"wrong value type", R"({"objects":[{"name":"A","components":[{"type":"Probe","counter":"three"}]}]})",
                {"/A", "counter", "integer"}},
        BadCase{"wrong element type", R"({"objects":[{"name":"A","components":[{"type":"Probe","list":[1,"x"]}]}]})",
                {"/A", "list", "[1]"}},
        BadCase{"dangling reference", R"({"objects":[{"name":"A","components":[{"type":"Probe","other":"#ghost"}]}]})",
                {"/A", "other", "ghost"}},
        BadCase{"component reference of the wrong kind",
                R"({"objects":[{"name":"A","components":[{"type":"Probe","peer":"#q"}]},{"name":"Q","id":"q","components":[{"type":"Quiet"}]}]})",
                {"/A", "peer"}},
        BadCase{"duplicate id", R"({"objects":[{"name":"A","id":"x"},{"name":"B","id":"x"}]})", {"/B", "duplicate id", "x"}},
        BadCase{"unknown object key", R"({"objects":[{"name":"A","postion":[0,0,0]}]})", {"/A", "postion"}},
        BadCase{"bad vector", R"({"objects":[{"name":"A","position":[0,0]}]})", {"/A", "position"}},
        BadCase{"missing name", R"({"objects":[{"components":[]}]})", {"name"}},
        BadCase{"missing template", R"({"objects":[{"name":"A","components":[{"type":"Spawner","prefab":"no-such"}]}]})",
                {"/A", "prefab", "no-such"}},
        BadCase{"number beyond double range in a field",
                R"({"objects":[{"name":"A","children":[{"name":"B","components":[{"type":"Probe","number":1e400}]}]}]})",
                {"/A/B", "Probe field \"number\"", "1e400", "out of range", "line 1"}},
        BadCase{"number beyond double range in a list", "{\"objects\":[{\"name\":\"A\",\n\"components\":[{\"type\":\"Probe\",\"list\":[1,-1e999]}]}]}",
                {"/A", "Probe field \"list\"[1]", "-1e999", "line 2"}},
        BadCase{"number beyond double range in an object key", R"({"objects":[{"name":"A","position":[0,1e999,0]}]})",
                {"/A", "field \"position\"[1]", "out of range"}},
        BadCase{"number beyond double range in a scene template",
                R"({"templates":{"coin":{"name":"Coin","components":[{"type":"Probe","number":1e400}]}},"objects":[]})",
                {"template \"coin\"", "/Coin", "number", "out of range"}},
        BadCase{"number beyond double range outside any object", R"({"scene":{"gravity":1e400},"objects":[]})",
                {"scene.gravity", "out of range"}},
        BadCase{"whole number beyond int", R"({"objects":[{"name":"A","components":[{"type":"Probe","counter":5000000000}]}]})",
                {"/A", "counter", "-2147483648 to 2147483647", "5000000000"}},
        BadCase{"whole number below int", R"({"objects":[{"name":"A","components":[{"type":"Probe","counter":-2147483649}]}]})",
                {"/A", "counter", "-2147483648 to 2147483647"}},
        BadCase{"whole number beyond int written as a float", R"({"objects":[{"name":"A","components":[{"type":"Probe","counter":1e300}]}]})",
                {"/A", "counter", "-2147483648 to 2147483647"}},
        BadCase{"whole number beyond unsigned 64 bits", R"({"objects":[{"name":"A","components":[{"type":"Probe","counter":18446744073709551615}]}]})",
                {"/A", "counter", "-2147483648 to 2147483647"}},
        BadCase{"list element beyond int", R"({"objects":[{"name":"A","components":[{"type":"Probe","list":[1,2147483648]}]}]})",
                {"/A", "list", "[1]", "-2147483648 to 2147483647"}},
        BadCase{"layer beyond int", R"({"objects":[{"name":"A","layer":5000000000}]})", {"/A", "layer", "-2147483648 to 2147483647"}},
        BadCase{"number beyond float", R"({"objects":[{"name":"A","components":[{"type":"Probe","number":1e39}]}]})",
                {"/A", "number", "out of range"}},
        BadCase{"vector element beyond float", R"({"objects":[{"name":"A","scale":[1,1,-4e38]}]})", {"/A", "scale", "out of range"}},
        BadCase{"a newline inside an unknown key", "{\"objects\":[{\"name\":\"A\",\"pos\\nition\":[0,0,0]}]}",
                {"/A", "pos\\x0aition"}},
        BadCase{"a newline inside an object's name", "{\"objects\":[{\"name\":\"Two\\nLines\",\"layer\":\"x\"}]}",
                {"/Two\\x0aLines", "layer"}},
        BadCase{"children nested too deep", nullptr, {"/N/N/N", "deeper than 256", "children"}},
        BadCase{"values nested too deep", nullptr, {"nested deeper than", "line 1, column"}}),
    NameFromLabel());

// Cases too long to write out: objects nested one past the limit, and a field value
// nested twenty thousand arrays deep (beyond what a recursive walk survives).
std::string nestedChildren(int depth) {
    std::string s = R"({"objects":[)";
    for (int i = 0; i < depth; ++i) s += R"({"name":"N","children":[)";
    // Closes in reverse, one "]}" for each object opened; the innermost object keeps an empty
    // children array. For depth 1 the result is {"objects":[{"name":"N","children":[]}]}.
    for (int i = 0; i < depth; ++i) s += "]}";
    return s + "]}";
}
std::string generatedCase(const std::string& what) {
    // 257 objects are one more than allowed, yet the expected message still names an object path,
    // so it is the object limit that refuses them and not the limit on nested values.
    if (what == "children nested too deep") return nestedChildren(257);
    // Any label other than the one above gets this text. The brackets are balanced, so it is valid
    // JSON and its depth is what gets it refused.
    return R"({"objects":[{"name":"A","components":[{"type":"Probe","list":)" + std::string(20000, '[') + std::string(20000, ']') + "}]}]}";
}

TEST_F(Content, ObjectsNestedToTheLimitLoad) {
    // 256 is the last accepted depth, with one object per level; together with the refused 257 it
    // pins the limit.
    load(nestedChildren(256));
    EXPECT_EQ(engine->scene().objectCount(), 256u);
}

TEST_F(Content, TwentyThousandNestedChildrenAreRefusedWithoutExhaustingTheStack) {
    // Each object adds two levels of JSON, itself and its children array, so this text is about
    // 40000 levels deep and meets the limit on nested values, not the one on objects.
    const std::string error = tryLoad(nestedChildren(20000));
    EXPECT_NE(error.find("nested deeper than"), std::string::npos) << error.substr(0, 300);
    EXPECT_EQ(error.find('\n'), std::string::npos);
}

// A content folder of its own, for files the shipped content must not hold.
class ContentFiles : public ::testing::Test {
protected:
    // One folder per test and process: ctest runs tests side by side, other builds' too.
    std::filesystem::path root = std::filesystem::path(::testing::TempDir()) /
                                 ("content_files_" + std::to_string(::getpid()) + "_" +
                                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
    void SetUp() override {
        registerSpawner();
        // A run that was stopped before TearDown may have left a folder with the same process id
        // and test name.
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root / "scenes");
        std::filesystem::create_directories(root / "templates");
    }
    void TearDown() override { std::filesystem::remove_all(root); }
    // The stream is a temporary, so it is flushed and closed when the statement ends and the
    // library can read the text. The parent folder must exist already: a failed open writes
    // nothing and reports nothing.
    void write(const std::string& rel, const std::string& text) { std::ofstream(root / rel) << text; }
};

TEST_F(ContentFiles, ASceneThatIsAFolderCannotBeRead) {
    std::filesystem::create_directories(root / "scenes" / "folder.json");
    ContentLibrary lib(root);
    auto parsed = lib.parseFile("scenes/folder.json");
    EXPECT_NE(parsed->error.find("scenes/folder.json: cannot read the file: it is a folder"), std::string::npos) << parsed->error;
    // A folder must not be taken for an empty file, which would come out as a syntax error
    // instead.
    EXPECT_EQ(parsed->error.find("syntax"), std::string::npos) << parsed->error;
    EXPECT_EQ(lib.check(*parsed), parsed->error);
}

TEST_F(ContentFiles, ANumberBeyondRangeInATemplateFileNamesTheTemplateObjectAndField) {
    write("templates/hot.json", "{\"name\":\"Hot\",\"children\":[{\"name\":\"Core\",\n\"components\":[{\"type\":\"Probe\",\"number\":1e400}]}]}");
    ContentLibrary lib(root);
    std::string error;
    EXPECT_EQ(lib.findTemplate("hot", nullptr, &error), nullptr);
    EXPECT_NE(error.find("templates/hot.json: /Hot/Core: Probe field \"number\": the number 1e400 is out of range (line 2"),
              std::string::npos)
        << error;
}

// A scene names template files without reading them: its check asks only that each is there,
// and the file is read and checked whole when first used, refused then with the message the
// loader gives for it (said once, as an error line) and never copied.
const char* const kSceneNamingUnit = R"({"objects":[{"name":"S","components":[{"type":"Spawner","prefab":"unit"}]}]})";

// text becomes the content of templates/unit.json, and mustMention is a fragment that the loader's
// message for it has to hold.
struct RefusedTemplateFile {
    const char* label;
    const char* text;
    const char* mustMention;
};

class TemplateFileNamedByAScene : public ContentFiles, public ::testing::WithParamInterface<RefusedTemplateFile> {};

TEST_P(TemplateFileNamedByAScene, IsReadOnFirstUseAndRefusedWithTheLoadersMessage) {
    write("templates/unit.json", GetParam().text);
    // Written for each case, though only the last one names it: a layer that is not an integer
    // makes it bad by itself.
    write("templates/worse.json", R"({"name":"Worse","layer":"x"})");
    std::string loaders;
    // A separate library gives the expected message, so lib below has not read the file yet when
    // the scene is checked.
    EXPECT_EQ(ContentLibrary(root).findTemplate("unit", nullptr, &loaders), nullptr) << GetParam().label;
    EXPECT_NE(loaders.find(GetParam().mustMention), std::string::npos) << loaders;
    EXPECT_EQ(loaders.find('\n'), std::string::npos) << loaders;

    ContentLibrary lib(root);
    std::shared_ptr<ParsedScene> scene = lib.parseText(kSceneNamingUnit, "inline.json");
    EXPECT_EQ(lib.check(*scene), "") << "the scene only names the file";
    const TemplateRef unit(lib.namedTemplate("unit", scene.get()));
    std::vector<std::string> errors;
    // Collects error lines only; it refers to the local vector and has to be removed before that
    // vector goes away.
    diag::setObserver([&](diag::Severity severity, std::string_view tag, std::string_view message) {
        if (severity == diag::Severity::Error) errors.push_back(std::string(tag) + ": " + std::string(message));
    });
    EXPECT_TRUE(unit.named());
    EXPECT_EQ(unit.get(), nullptr);
    EXPECT_FALSE(unit);
    EXPECT_EQ(unit.get(), nullptr) << "asked again";
    diag::setObserver(nullptr);
    // get and the bool conversion ask for the template three times, yet one error is expected, so
    // the refusal has to be remembered.
    EXPECT_EQ(errors, std::vector<std::string>{"content: " + loaders}) << "one line, the loader's";
    std::string again;
    // Asking the library by name after the refusal still returns the full message, so the reason
    // is not lost with the first report.
    EXPECT_EQ(lib.findTemplate("unit", nullptr, &again), nullptr);
    EXPECT_EQ(again, loaders);
}

// The last three cases are well formed on their own and fail through the template they name: one
// that is missing, the file itself and one that is bad. Following the self reference without a
// stop would never end.
INSTANTIATE_TEST_SUITE_P(
    ContentFiles, TemplateFileNamedByAScene,
    ::testing::Values(
        RefusedTemplateFile{"syntax error", "{\"name\":\"Unit\",\n\"components\":[}", "templates/unit.json: syntax error at line 2"},
        RefusedTemplateFile{"unknown field", R"({"name":"Unit","components":[{"type":"Probe","labell":"x"}]})",
                            "templates/unit.json: /Unit: Probe field \"labell\": unknown field of Probe"},
        RefusedTemplateFile{"number beyond range", R"({"name":"Unit","scale":[1,1e400,1]})", "out of range"},
        RefusedTemplateFile{"a template file it names is missing",
                            R"({"name":"Unit","components":[{"type":"Spawner","prefab":"ghost"}]})",
                            "templates/unit.json: /Unit: Spawner field \"prefab\": template \"ghost\": templates/ghost.json: cannot read the file: no such file"},
        RefusedTemplateFile{"it names itself", R"({"name":"Unit","components":[{"type":"Spawner","prefab":"unit"}]})",
                            "template \"unit\" contains itself"},
        RefusedTemplateFile{"a bad file it names", R"({"name":"Unit","components":[{"type":"Spawner","prefab":"worse"}]})",
                            "templates/worse.json: /Worse: field \"layer\": expected an integer"}),
    NameFromLabel());

TEST_F(ContentFiles, ASoundTemplateFileNamedByASceneIsCheckedWholeOnFirstUse) {
    write("templates/unit.json", R"({"name":"Unit","tag":"unit","components":[{"type":"Spawner","prefab":"spark"}]})");
    write("templates/spark.json", R"({"name":"Spark"})");
    ContentLibrary lib(root);
    std::shared_ptr<ParsedScene> scene = lib.parseText(kSceneNamingUnit, "inline.json");
    ASSERT_EQ(lib.check(*scene), "");
    const TemplateRef unit(lib.namedTemplate("unit", scene.get()));
    ASSERT_NE(unit.get(), nullptr);
    EXPECT_EQ(unit.get()->tag(), "unit");
    std::string error;
    // The same pointer comes back, so the reference and the lookup by name share one template
    // instead of each reading its own.
    EXPECT_EQ(lib.findTemplate("unit", nullptr, &error), unit.get()) << error;
    EXPECT_NE(lib.findTemplate("spark", nullptr, &error), nullptr) << "checked with it: " << error;
}

TEST_F(ContentFiles, ASceneNamingATemplateFileThatIsNotThereIsRefusedAtItsCheck) {
    // A folder in place of the file makes the path exist without being readable, so a check that
    // only asks whether the path exists would pass it.
    std::filesystem::create_directories(root / "templates" / "unit.json");
    ContentLibrary lib(root);
    std::shared_ptr<ParsedScene> scene = lib.parseText(kSceneNamingUnit, "inline.json");
    EXPECT_EQ(lib.check(*scene), "inline.json: /S: Spawner field \"prefab\": template \"unit\": templates/unit.json: cannot read the file: it is a folder (looked in " +
                                     root.string() + ")");
}

TEST(HexColor, Forms) {
    Color c;
    // In the short form each digit is doubled, so #f00 means ff0000, and alpha defaults to 1;
    // eight digits end with the alpha, here 80, which is 128 of 255. Five digits, a missing # and
    // letters beyond f are refused.
    EXPECT_TRUE(parseHexColor("#f00", c));
    EXPECT_EQ(c, Color(1, 0, 0, 1));
    EXPECT_TRUE(parseHexColor("#00ff0080", c));
    EXPECT_NEAR(c.a, 128.0f / 255.0f, 1e-6);
    EXPECT_FALSE(parseHexColor("#12345", c));
    EXPECT_FALSE(parseHexColor("red", c));
    EXPECT_FALSE(parseHexColor("#zzz", c));
}

}  // namespace

namespace {

TEST_F(Content, ACopyMadeDuringPlayFindsTheSceneTemplatesItsFieldsName) {
    // A shell whose field names the scene's spark, copied long after the scene was built.
    load(R"({"templates":{"shell":{"name":"Shell","components":[{"type":"Spawner","prefab":"spark"}]},
                          "spark":{"name":"Spark"}},
            "objects":[{"name":"Gun","components":[{"type":"Spawner","prefab":"shell"}]}]})");
    // After three frames the load is over, so the spark has to be found through something the
    // shell's template still carries, not through a load in progress.
    step(3);
    SceneObject* shell = instantiate(obj("/Gun")->getComponent<Spawner>()->prefab, glm::vec3(0), glm::quat(1, 0, 0, 0));
    ASSERT_NE(shell, nullptr);
    const TemplateRef& spark = shell->getComponent<Spawner>()->prefab;
    ASSERT_TRUE(spark) << "the spark is the scene's own template";
    // "spark" is the key in the templates table, while the copy below is called "Spark" after the
    // object's own name.
    EXPECT_EQ(spark.get()->name(), "spark");
    SceneObject* under = instantiate(shell->getComponent<Spawner>()->prefab, shell);
    EXPECT_EQ(under->name(), "Spark");
}

}  // namespace
