#pragma once
// Runs the game's executable as a person's shell would, with a guard against
// hangs: a run still going after the guard is killed and reported as such.
#include <string>
#include <vector>

namespace pip_test {

struct RunResult {
    int status = -1;      // the exit status; -1 when killed or signalled
    bool hung = false;    // still running when the guard ran out
    std::string errors;   // everything written to stderr
};

RunResult RunPipDash(const std::string& program, const std::vector<std::string>& args, int guardSeconds);

} // namespace pip_test
