/*
 * Checks and takes apart resource paths purely as text, without touching the disk. A path passes a
 * character scan first and then a segment scan, and the folder check adds only the empty case.
 */
#include "engine/assets/ResourcePath.h"

namespace engine {

bool IsValidResourcePath(std::string_view path) {
    if (path.empty() || path.front() == '/') {
        return false;
    }
    for (const char c : path) {
        // The cast matters where char is signed: UTF-8 bytes from 0x80 up would otherwise be
        // negative and count as control characters.
        if (c == '\\' || static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
            return false;
        }
    }
    std::size_t start = 0;
    // With <= a trailing slash is caught: for "a/" the second round starts at 2, the size, and
    // finds an empty segment.
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string_view::npos) {
            end = path.size();
        }
        const std::string_view segment = path.substr(start, end - start);
        if (segment.empty() || segment == "." || segment == "..") {
            return false;
        }
        start = end + 1;
    }
    return true;
}

bool IsValidResourceFolder(std::string_view folder) { return folder.empty() || IsValidResourcePath(folder); }

std::string ResourceAssetName(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::string PrintableResourcePath(std::string_view path) {
    std::string text(path);
    for (char& c : text) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
            c = '?';
        }
    }
    return text;
}

}  // namespace engine
