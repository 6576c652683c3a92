#include "engine/core/json_nesting.h"

namespace eng {

std::string JsonNestingFault::Describe(int limit) const {
    return "nested deeper than " + std::to_string(limit) + " levels at line " + std::to_string(line) + ", column " +
           std::to_string(column);
}

std::optional<JsonNestingFault> FindJsonNestingBeyond(std::string_view text, int limit) {
    int depth = 0;
    int line = 1;
    size_t lineStart = 0;
    const size_t n = text.size();
    for (size_t i = 0; i < n; ++i) {
        const char c = text[i];
        if (c == '\n') {
            ++line;
            lineStart = i + 1;
        } else if (c == '"') {
            // A string ends at the next unescaped quote; a newline inside one
            // is a syntax error for the parser to report, but still a line.
            for (++i; i < n && text[i] != '"'; ++i) {
                if (text[i] == '\\') ++i;
                else if (text[i] == '\n') {
                    ++line;
                    lineStart = i + 1;
                }
            }
        } else if (c == '/' && i + 1 < n && text[i + 1] == '/') {
            while (i < n && text[i] != '\n') ++i;
            --i; // the newline is counted above
        } else if (c == '/' && i + 1 < n && text[i + 1] == '*') {
            for (i += 2; i < n && !(text[i] == '*' && i + 1 < n && text[i + 1] == '/'); ++i) {
                if (text[i] == '\n') {
                    ++line;
                    lineStart = i + 1;
                }
            }
            ++i;
        } else if (c == '[' || c == '{') {
            if (++depth > limit) return JsonNestingFault{line, static_cast<int>(i - lineStart) + 1};
        } else if (c == ']' || c == '}') {
            // Unbalanced closers are the parser's to report; they must not
            // let a later run of openers go uncounted.
            if (depth > 0) --depth;
        }
    }
    return std::nullopt;
}

} // namespace eng
