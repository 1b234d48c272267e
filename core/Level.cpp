/*
 * Turns "3-7" into world 3 and level 7 through LevelText; on failure both members keep their -1
 * defaults.
 */
#include "core/Level.h"

#include "core/LevelText.h"

Level Level::Parse(std::string_view text) {
    Level result;
    if (const auto pair = LevelText::ParsePair(text)) {
        result.world = pair->first;
        result.level = pair->second;
    }
    return result;
}
