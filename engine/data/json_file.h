#pragma once
// Reads one JSON data file. Comments are allowed (the files are written by
// hand); a file that cannot be read or parsed, or that nests deeper than
// kMaxJsonNesting (json_nesting.h), is a DataError naming it.
#include <string>

#include <nlohmann/json.hpp>

namespace eng {

nlohmann::json ReadJsonFile(const std::string& path);
// A number of a data file as a float. DataError when it is not a number, or
// when it lies beyond a float's range: 1e300 would turn into infinity (and the
// conversion itself is undefined), then into NaN positions a frame later.
float JsonFloat(const nlohmann::json& j);
// "a/b/../c.json" → "a/c.json"; joins root and a relative path with one '/'.
std::string JoinPath(const std::string& root, const std::string& relative);

} // namespace eng
