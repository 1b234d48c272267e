/*
 * Reads and writes whole small files inside one folder. Each operation first gets its path from
 * PathFor, which refuses bad names and simulates failure, so no file is touched in either case.
 * WriteAll goes through a temporary file and a rename, while Append writes in place. Failures come
 * back as a return value with optional text, built from errno while it still holds the cause.
 */
#include "engine/platform/DataFiles.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace engine {

namespace {

void SetError(std::string* error, std::string text) {
    if (error != nullptr) *error = std::move(text);
}

std::string ErrnoText(const char* what, const std::filesystem::path& path) {
    // Reads errno, so it must run before any other system call can overwrite the cause.
    return std::string(what) + " " + path.string() + ": " + std::strerror(errno);
}

bool WriteFully(int fd, std::string_view text) {
    size_t done = 0;
    while (done < text.size()) {
        // One write may take only part of the text: if 4 of 10 bytes go out, the next call starts
        // at offset 4 with 6 left. On failure, the part already written stays in the file.
        const ssize_t written = ::write(fd, text.data() + done, text.size() - done);
        if (written < 0) {
            // A signal interrupted the call before anything was written, so it is simply tried
            // again.
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(written);
    }
    return true;
}

} // namespace

std::optional<std::filesystem::path> DataFiles::PathFor(std::string_view name, const char* action, std::string* error) const {
    if (!IsPlainName(name)) {
        SetError(error, "not a plain file name: " + std::string(name));
        return std::nullopt;
    }
    std::filesystem::path path = mFolder / std::string(name);
    if (mIsFailing) {
        SetError(error, std::string("cannot ") + action + " " + path.string() + ": the data folder is set to fail");
        return std::nullopt;
    }
    return path;
}

bool DataFiles::IsPlainName(std::string_view name) {
    // A zero byte is refused too, because the C calls would end the path there and open a
    // different file.
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos &&
           name.find('\\') == std::string_view::npos && name.find('\0') == std::string_view::npos;
}

bool DataFiles::Exists(std::string_view name) const {
    if (mIsFailing || !IsPlainName(name)) return false;
    std::error_code ec;
    // The error_code form gives false on trouble where the other would throw. A folder of that
    // name also gives false.
    return std::filesystem::is_regular_file(mFolder / std::string(name), ec);
}

std::optional<std::string> DataFiles::ReadAll(std::string_view name, std::string* error) const {
    const std::optional<std::filesystem::path> found = PathFor(name, "read", error);
    if (!found) return std::nullopt;
    const std::filesystem::path& path = *found;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        SetError(error, ErrnoText("cannot open", path));
        return std::nullopt;
    }
    std::string text;
    char buffer[4096];
    size_t read = 0;
    while ((read = std::fread(buffer, 1, sizeof buffer, file)) > 0) text.append(buffer, read);
    // fread returns 0 both at the end and on an error, so ferror must tell them apart before the
    // file is closed. An empty file gives an empty string, not nullopt.
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) {
        SetError(error, "cannot read " + path.string());
        return std::nullopt;
    }
    return text;
}

bool DataFiles::WriteAll(std::string_view name, std::string_view text, std::string* error) const {
    const std::optional<std::filesystem::path> found = PathFor(name, "write", error);
    if (!found) return false;
    const std::filesystem::path& path = *found;
    // Kept in the same folder because rename replaces a file in one step only within one file
    // system.
    const std::filesystem::path temporary = mFolder / (std::string(name) + ".tmp");
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        SetError(error, ErrnoText("cannot create", temporary));
        return false;
    }
    // The data must reach the disk before the rename, or a crash could leave the new name on
    // incomplete content.
    const bool written = WriteFully(fd, text) && ::fsync(fd) == 0;
    // Taken before close, which may change errno.
    const std::string writeError = written ? std::string() : ErrnoText("cannot write", temporary);
    ::close(fd);
    if (!written) {
        ::unlink(temporary.c_str());
        SetError(error, writeError);
        return false;
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        // The text is built before unlink for the same reason; the old file is still in place.
        SetError(error, ErrnoText("cannot replace", path));
        ::unlink(temporary.c_str());
        return false;
    }
    return true;
}

bool DataFiles::Append(std::string_view name, std::string_view text, std::string* error) const {
    const std::optional<std::filesystem::path> found = PathFor(name, "write", error);
    if (!found) return false;
    const std::filesystem::path& path = *found;
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) {
        SetError(error, ErrnoText("cannot open", path));
        return false;
    }
    // There is no fsync here, so text appended just before a power cut may be lost.
    const bool written = WriteFully(fd, text);
    const std::string writeError = written ? std::string() : ErrnoText("cannot write", path);
    ::close(fd);
    if (!written) SetError(error, writeError);
    return written;
}

} // namespace engine
