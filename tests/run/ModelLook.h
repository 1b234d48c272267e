#pragma once

// A city look for the room-object tests: the model templates it gives by slot, and no hole
// decorations.

#include "run/ILevelLook.h"

#include <map>
#include <string>
#include <string_view>

namespace roomtest {

class ModelLook : public ILevelLook {
public:
    std::map<std::string, std::string, std::less<>> models;
    bool hasPoisonBubbles() const override { return false; }
    bool hasHoleBase() const override { return false; }
    std::string ModelFor(std::string_view slot) const override {
        auto it = models.find(slot);
        return it == models.end() ? std::string() : it->second;
    }
};

} // namespace roomtest
