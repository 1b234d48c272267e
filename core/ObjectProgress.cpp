/*
 * Turns a "level-part" text into two numbers, keeping the -1 defaults when LevelText::ParsePair
 * yields no pair.
 */
#include "core/ObjectProgress.h"

#include "core/LevelText.h"

ObjectProgress ObjectProgress::Parse(std::string_view text) {
    ObjectProgress result;
    if (const auto pair = LevelText::ParsePair(text)) {
        result.level = pair->first;
        result.progress = pair->second;
    }
    return result;
}
