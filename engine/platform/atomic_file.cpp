#include "engine/platform/atomic_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <unistd.h>

#include "engine/platform/web_storage.h"

namespace eng {
namespace {

std::string Failure(const char* step, const std::string& path) {
    return std::string(step) + " " + path + ": " + std::strerror(errno);
}

// The rename is only durable once the folder's entry is on disk too; a failing
// folder sync is not worth reporting (some file systems refuse it).
void SyncFolderOf(const std::string& path) {
    std::string folder = std::filesystem::path(path).parent_path().string();
    if (folder.empty()) folder = ".";
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

} // namespace

std::string WriteFileAtomically(const std::string& path, std::string_view contents) {
    // The temporary name carries the pid so two processes sharing a folder
    // never write into each other's temporary file.
    std::string temp = path + ".tmp-" + std::to_string(::getpid());
    std::FILE* f = std::fopen(temp.c_str(), "wb");
    if (!f) return Failure("cannot create", temp);
    bool ok = std::fwrite(contents.data(), 1, contents.size(), f) == contents.size();
    ok = ok && std::fflush(f) == 0;
    ok = ok && ::fsync(::fileno(f)) == 0;
    std::string error = ok ? std::string() : Failure("cannot write", temp);
    if (std::fclose(f) != 0 && error.empty()) error = Failure("cannot close", temp);
    if (error.empty() && std::rename(temp.c_str(), path.c_str()) != 0) error = Failure("cannot rename over", path);
    if (!error.empty()) {
        std::remove(temp.c_str());
        return error;
    }
    SyncFolderOf(path);
    PersistSavedFiles();
    return {};
}

} // namespace eng
