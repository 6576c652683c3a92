#include "engine/data/json_file.h"

#include <cmath>
#include <filesystem>
#include <limits>
#include <fstream>
#include <sstream>

#include "engine/core/json_nesting.h"
#include "engine/data/data_error.h"

namespace eng {

nlohmann::json ReadJsonFile(const std::string& path) {
    // A FIFO would block the open for ever and a device could stream without
    // end: only a file (or a link to one) is read.
    std::error_code ec;
    if (std::filesystem::exists(path, ec) && !std::filesystem::is_regular_file(path, ec))
        throw DataError(path, "", "", "not a regular file");
    std::ifstream in(path, std::ios::binary);
    if (!in) throw DataError(path, "", "", "cannot open the file");
    std::stringstream text;
    text << in.rdbuf();
    const std::string content = text.str();
    if (auto deep = FindJsonNestingBeyond(content)) throw DataError(path, "", "", deep->Describe());
    try {
        return nlohmann::json::parse(content, nullptr, true, /*ignore_comments=*/true);
    } catch (const nlohmann::json::exception& e) {
        // Syntax errors, and numbers too large for a double (out_of_range).
        // Keep the library's "parse error at line L, column C: ..." without its id prefix.
        std::string what = e.what();
        if (const size_t close = what.find("] "); what.rfind("[json.exception", 0) == 0 && close != std::string::npos)
            what = what.substr(close + 2);
        throw DataError(path, "", "", "malformed JSON: " + what);
    }
}

float JsonFloat(const nlohmann::json& j) {
    if (!j.is_number()) throw DataError("expected a number, got " + j.dump());
    const double d = j.get<double>();
    if (!(std::fabs(d) <= static_cast<double>(std::numeric_limits<float>::max())))
        throw DataError("number " + j.dump() + " is beyond the range of a float");
    return static_cast<float>(d);
}

std::string JoinPath(const std::string& root, const std::string& relative) {
    if (root.empty()) return std::filesystem::path(relative).lexically_normal().string();
    return (std::filesystem::path(root) / relative).lexically_normal().string();
}

} // namespace eng
