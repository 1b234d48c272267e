#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/log/Log.h"

namespace engine {

struct CapturedLine {
    LogLevel Level = LogLevel::Info;
    std::string Text;
};

class CaptureSink;

// Records every line logged while it is alive, for tests that check the game's fixed texts.
// Several captures may be alive at once; each sees every line from its construction on.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // Whole-line comparison: true when some line's text equals text exactly.
    [[nodiscard]] bool Contains(std::string_view text) const;
    [[nodiscard]] bool Contains(LogLevel level, std::string_view text) const;
    // True when some line's text has fragment anywhere in it, for texts that end in a number.
    [[nodiscard]] bool ContainsPart(std::string_view fragment) const;
    [[nodiscard]] int Count(std::string_view text) const;
    [[nodiscard]] std::vector<CapturedLine> Lines() const;
    void Clear();

private:
    std::shared_ptr<CaptureSink> mSink;
};

}  // namespace engine
