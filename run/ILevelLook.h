#pragma once

#include <string>
#include <string_view>

// The current city's look as room objects take it when they start: which hole decorations the city
// has and the templates that replace a room object's default model. The street's scenery implements
// it from the selected world's level environment and puts itself into `current` when it starts (and
// clears it when it goes); with none, room objects keep what their templates hold.
class ILevelLook {
public:
    virtual ~ILevelLook() = default;
    [[nodiscard]] virtual bool hasPoisonBubbles() const = 0;
    [[nodiscard]] virtual bool hasHoleBase() const = 0;
    // The template path the environment gives for a model slot named like its field
    // ("rampModelStart", "rampModelStraight", "rampModelEnd", "barrierModel", "boxModel",
    // "ballModel"); empty when the city has none.
    [[nodiscard]] virtual std::string ModelFor(std::string_view slot) const = 0;

    static inline ILevelLook* current = nullptr;
};
