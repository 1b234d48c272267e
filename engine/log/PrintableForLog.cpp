/*
 * Cuts before masking, so the loop visits at most maxChars bytes.
 */
#include "engine/log/PrintableForLog.h"

namespace engine {

std::string PrintableForLog(std::string_view text, std::size_t maxChars) {
    std::string out(text.substr(0, maxChars));
    for (char& c : out) {
        // Where char is signed, UTF-8 bytes would be negative and wrongly pass the < 0x20 test.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f) c = '?';
    }
    if (text.size() > maxChars) out += "...";
    return out;
}

}  // namespace engine
