// The bracket scan every data file passes before it is parsed: it must count
// only real brackets (not those in strings or comments), find the first one
// past the limit at its line and column, and never be fooled into missing a
// deep run by what came before it.
#include "engine/core/json_nesting.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

struct Case {
    const char* name;
    std::string text;
    int limit;
    std::optional<std::pair<int, int>> fault; // line, column
};

TEST(JsonNesting, FindsTheFirstBracketPastTheLimitAndNothingElse) {
    const Case cases[] = {
        {"exactly at the limit", "[[[]]]", 3, std::nullopt},
        {"one past the limit", "[[[[]]]]", 3, std::pair{1, 4}},
        {"an object counts as a level", "{\"a\": [[1]]}", 2, std::pair{1, 8}},
        {"siblings do not add up", "[[1], [2], [3], {\"a\": 1}, [[]]]", 3, std::nullopt},
        {"brackets in strings are text", "[\"[[[[{{{{\"]", 1, std::nullopt},
        {"an escaped quote does not end a string", "[\"\\\"[[[[\"]", 1, std::nullopt},
        {"an escaped backslash does", "[\"\\\\\", [[1]]]", 2, std::pair{1, 9}},
        {"brackets in comments are not counted", "// [[[[\n[ /* {{{{ */ 1]", 1, std::nullopt},
        {"a place counted in lines and columns", "{\n  \"a\": [\n    [1]\n  ]\n}", 2, std::pair{3, 5}},
        {"a newline in a comment is still a line", "/* one\ntwo */ [\n[[1]]]", 2, std::pair{3, 2}},
        {"stray closers do not hide the openers after them", "]]]]]] [[[1]]]", 2, std::pair{1, 10}},
        {"an unterminated string ends the scan quietly", "[\"[[[[", 1, std::nullopt},
        {"an unterminated comment likewise", "[/* [[[[", 1, std::nullopt},
        {"empty text", "", 1, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto found = eng::FindJsonNestingBeyond(c.text, c.limit);
        ASSERT_EQ(found.has_value(), c.fault.has_value());
        if (found) {
            EXPECT_EQ(found->line, c.fault->first);
            EXPECT_EQ(found->column, c.fault->second);
        }
    }
}

TEST(JsonNesting, AMillionLevelsAreFoundWithoutRecursion) {
    const std::string deep = std::string(1000000, '[') + std::string(1000000, ']');
    const auto found = eng::FindJsonNestingBeyond(deep);
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->column, eng::kMaxJsonNesting + 1);
    EXPECT_EQ(found->Describe(), "nested deeper than 64 levels at line 1, column 65");
}

} // namespace
