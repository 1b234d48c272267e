#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace engine {

// An exclusive lock on the data folder, held for the life of the process, so two games never
// write one store. The lock is the operating system's (flock on "<folder>/splotchly.lock"): it
// goes with the process however that ends, so a crash never leaves a stale lock behind.
// Owned by the app's engine context.
class DataFolderLock {
public:
    static constexpr const char* kFileName = "splotchly.lock";

    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    // The lock, or nothing: another process holds it (heldByAnother, error names the folder), or
    // the lock file cannot be made (error says why).
    [[nodiscard]] static std::unique_ptr<DataFolderLock> Acquire(const std::filesystem::path& folder,
                                                                 std::string& error, bool& heldByAnother);

private:
    explicit DataFolderLock(int fd) : mFd(fd) {}

    int mFd = -1;
};

}  // namespace engine
