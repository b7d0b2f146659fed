// The one rule for names content turns into files under the content folder.
#include <gtest/gtest.h>

#include <string>

#include "platform/content/content_name.h"
#include "support/case_names.h"

namespace {

// A table of names, each with whether it may become a file name in the content folder;
// isSafeContentName must give that answer for every one.
struct NameCase {
    const char* label;
    std::string name;
    bool safe;
};

class ContentFileName : public ::testing::TestWithParam<NameCase> {};

TEST_P(ContentFileName, OnlyPlainNamesInsideTheFolderPass) {
    EXPECT_EQ(platform::isSafeContentName(GetParam().name), GetParam().safe) << GetParam().name;
}

// The explicit length 3 keeps the zero byte inside the string, where a plain literal would end at
// it. The two long names sit on either side of the 128 character limit.
INSTANTIATE_TEST_SUITE_P(
    Names, ContentFileName,
    ::testing::Values(NameCase{"Plain", "gameplay", true}, NameCase{"Dashed", "physics-demo", true},
                      NameCase{"WithDot", "dino0_avatar.json", true}, NameCase{"Empty", "", false},
                      NameCase{"Parent", "..", false}, NameCase{"ParentPath", "../etc/passwd", false},
                      NameCase{"Absolute", "/etc/passwd", false}, NameCase{"SubFolder", "a/b", false},
                      NameCase{"Backslash", "a\\b", false}, NameCase{"Space", "main menu", false},
                      NameCase{"NulByte", std::string("a\0b", 3), false},
                      NameCase{"LongestAllowed", std::string(128, 'a'), true},
                      NameCase{"TooLong", std::string(129, 'a'), false}),
    testsupport::NameFromLabel{});

}  // namespace
