#pragma once
// Replacing a file so that a crash at any moment leaves either the old or the
// new contents on disk, never a mix or an empty file.
#include <string>
#include <string_view>

namespace eng {

// Writes contents to a temporary file beside path, flushes and syncs it, then
// renames it over path and syncs the folder. Returns an empty string on
// success, otherwise a description of the step that failed (the old file is
// left as it was and the temporary file is removed).
std::string WriteFileAtomically(const std::string& path, std::string_view contents);

} // namespace eng
