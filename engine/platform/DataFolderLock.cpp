/*
 * Holds an exclusive flock on a file in the folder for as long as the returned object lives. The
 * lock counts, not the file, which stays behind; the system drops the lock when a process dies, so
 * a leftover file blocks nobody.
 */
#include "engine/platform/DataFolderLock.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace engine {

DataFolderLock::~DataFolderLock() {
    if (mFd >= 0) {
        flock(mFd, LOCK_UN);
        close(mFd);
    }
}

std::unique_ptr<DataFolderLock> DataFolderLock::Acquire(const std::filesystem::path& folder, std::string& error,
                                                        bool& heldByAnother) {
    heldByAnother = false;
    const std::filesystem::path file = folder / kFileName;
    const int fd = open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = file.string() + ": " + std::strerror(errno);
        return nullptr;
    }
    // LOCK_NB makes a held lock fail at once instead of waiting.
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved first, as close may overwrite errno.
        const int reason = errno;
        close(fd);
        heldByAnother = reason == EWOULDBLOCK;
        error = heldByAnother ? folder.string() : file.string() + ": " + std::strerror(reason);
        return nullptr;
    }
    return std::unique_ptr<DataFolderLock>(new DataFolderLock(fd));
}

}  // namespace engine
