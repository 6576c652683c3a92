#include "engine/data/json_file.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/data/data_error.h"

namespace eng {

nlohmann::json ReadJsonFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw DataError(path, "", "", "cannot open the file");
    std::stringstream text;
    text << in.rdbuf();
    try {
        return nlohmann::json::parse(text.str(), nullptr, true, /*ignore_comments=*/true);
    } catch (const nlohmann::json::exception& e) {
        // Syntax errors, and numbers too large for a double (out_of_range).
        // Keep the library's "parse error at line L, column C: ..." without its id prefix.
        std::string what = e.what();
        if (const size_t close = what.find("] "); what.rfind("[json.exception", 0) == 0 && close != std::string::npos)
            what = what.substr(close + 2);
        throw DataError(path, "", "", "malformed JSON: " + what);
    }
}

std::string JoinPath(const std::string& root, const std::string& relative) {
    if (root.empty()) return std::filesystem::path(relative).lexically_normal().string();
    return (std::filesystem::path(root) / relative).lexically_normal().string();
}

} // namespace eng
