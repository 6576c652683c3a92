#pragma once
// Reads one JSON data file. Comments are allowed (the files are written by
// hand); a file that cannot be read or parsed is a DataError naming it.
#include <string>

#include <nlohmann/json.hpp>

namespace eng {

nlohmann::json ReadJsonFile(const std::string& path);
// "a/b/../c.json" → "a/c.json"; joins root and a relative path with one '/'.
std::string JoinPath(const std::string& root, const std::string& relative);

} // namespace eng
