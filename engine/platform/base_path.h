#pragma once
// The folder the running executable lives in, as the operating system tells
// SDL (not argv[0], which a launcher or a PATH look-up can leave relative or
// bare). Empty when SDL cannot tell. Never ends with a separator.
#include <string>

namespace eng {

std::string ExecutableFolder();

} // namespace eng
