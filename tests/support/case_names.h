// Names for the cases of a parameterised suite. Each table row carries a `label` written
// for people ("small, top centre, 720p"); the runner needs letters, digits and underscores
// only, and the name must not change from one build to the next, so it is made from the
// label alone ("SmallTopCentre720p"), never from the row's bytes.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <string_view>

namespace testsupport {

// Letters, digits and underscores are kept and apostrophes dropped ("width's" reads
// "Widths"); any other run of characters ends a word, and every word starts with a capital.
// A label that is already a capitalised name comes back unchanged.
inline std::string caseName(std::string_view label) {
    std::string name;
    bool wordStart = true;
    for (const char ch : label) {
        const unsigned char c = static_cast<unsigned char>(ch);
        if (ch == '\'') continue;
        if (std::isalnum(c) || ch == '_') {
            name += wordStart ? static_cast<char>(std::toupper(c)) : ch;
            wordStart = false;
        } else {
            wordStart = true;
        }
    }
    return name;
}

// The 4th argument of INSTANTIATE_TEST_SUITE_P for a table whose rows have a `label`.
struct NameFromLabel {
    template <class Case>
    std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
        return caseName(info.param.label);
    }
};

}  // namespace testsupport
