#pragma once

#include <filesystem>
#include <string>

namespace engine {

class Engine;

// What the main loop talks to besides the world: nothing when headless, the window and renderer
// otherwise.
class Frontend {
public:
    virtual ~Frontend() = default;
    // Polls window and input events and hands them to the engine; false when the user closed it.
    virtual bool PumpEvents(Engine& engine) = 0;
    // Draws the frame the world has just simulated.
    virtual void Present(Engine& engine) = 0;
    // Writes the last presented frame as PNG; false when there is nothing to write.
    virtual bool SaveScreenshot(const std::filesystem::path& file) = 0;
    virtual bool IsHeadless() const = 0;
    // Tells the player, in plain words, why the game stops; returns once the message is dismissed.
    virtual void ShowFatalMessage(const std::string& text) { (void)text; }
};

} // namespace engine
