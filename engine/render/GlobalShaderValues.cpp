/*
 * Keeps named shader values in a flat list, where setters add or overwrite through Upsert and
 * getters fall back to the caller's value when Find returns -1.
 */
#include "engine/render/GlobalShaderValues.h"

namespace engine {

int GlobalShaderValues::Find(std::string_view name) const {
    for (size_t i = 0; i < mEntries.size(); ++i) {
        if (mEntries[i].Name == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// The returned reference lasts only until another name is added, since growing the vector may move
// its entries.
GlobalShaderValues::Entry& GlobalShaderValues::Upsert(std::string_view name, Kind kind) {
    const int index = Find(name);
    if (index >= 0) {
        Entry& entry = mEntries[static_cast<size_t>(index)];
        // A changed type keeps the index, so the layout version stays as it is.
        entry.Type = kind;
        return entry;
    }
    ++mLayoutVersion;
    return mEntries.emplace_back(Entry{std::string(name), kind, glm::vec4(0.0f)});
}

void GlobalShaderValues::SetFloat(std::string_view name, float value) {
    Upsert(name, Kind::Float).Value = glm::vec4(value, 0.0f, 0.0f, 0.0f);
}

void GlobalShaderValues::SetVector(std::string_view name, const glm::vec4& value) {
    Upsert(name, Kind::Vector).Value = value;
}

float GlobalShaderValues::GetFloat(std::string_view name, float fallback) const {
    const int index = Find(name);
    // The type is not checked: a vector reads back as its x.
    return index >= 0 ? mEntries[static_cast<size_t>(index)].Value.x : fallback;
}

glm::vec4 GlobalShaderValues::GetVector(std::string_view name, const glm::vec4& fallback) const {
    const int index = Find(name);
    return index >= 0 ? mEntries[static_cast<size_t>(index)].Value : fallback;
}

} // namespace engine
