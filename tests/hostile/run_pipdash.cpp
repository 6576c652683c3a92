/*
 * Starts the program with its stdout discarded and its stderr sent to a temporary file, polls
 * until it ends or the guard runs out, then reads the file back. A file, unlike a pipe, cannot
 * fill up and block a program that writes a lot. If nothing could be started, the result keeps its
 * status of -1.
 */
#include "tests/hostile/run_pipdash.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <signal.h>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace pip_test {

RunResult RunPipDash(const std::string& program, const std::vector<std::string>& args, int guardSeconds) {
    RunResult result;
    char errPath[] = "/tmp/pipdash-run-err-XXXXXX";
    const int errFd = ::mkstemp(errPath);
    if (errFd < 0) return result;
    std::vector<std::string> all{program};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // These point into the strings of `all`, which must stay unchanged until the program is
    // started.
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&files, errFd, 2);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program.c_str(), &files, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    if (spawned == 0) {
        int status = 0;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(guardSeconds);
        for (;;) {
            const pid_t done = ::waitpid(pid, &status, WNOHANG);
            if (done == pid) break;
            if (std::chrono::steady_clock::now() > deadline) {
                // Set before the kill, so the status below stays -1. The second wait blocks until
                // the process is gone, leaving no zombie.
                result.hung = true;
                ::kill(pid, SIGKILL);
                ::waitpid(pid, &status, 0);
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        if (!result.hung && WIFEXITED(status)) result.status = WEXITSTATUS(status);
    }
    ::close(errFd);
    std::ifstream in(errPath, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    result.errors = text.str();
    ::unlink(errPath);
    return result;
}

} // namespace pip_test
