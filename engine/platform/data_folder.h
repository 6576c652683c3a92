#pragma once
// Where preferences and event logs live.
#include <optional>
#include <string>

namespace eng {

// The folder named on the command line when given; otherwise the user's data
// folder from SDL (it honours XDG_DATA_HOME and creates the folder); when SDL
// has none (neither HOME nor XDG_DATA_HOME set) a folder beside the working
// directory, said once in the log. The answer never ends with a separator.
std::string ResolveDataFolder(const std::optional<std::string>& overrideFolder = std::nullopt);

} // namespace eng
