#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec4.hpp>

namespace engine {

// Global shader values by name ("_CurveStrengthX"), read by every shader that declares a uniform of
// that name. Entries are never removed, so an index stays valid and backends can cache uniform
// locations per entry; a vector beats a map for the dozen names a game sets.
class GlobalShaderValues {
public:
    enum class Kind { Float, Vector };
    struct Entry {
        std::string Name;
        Kind Type = Kind::Float;
        glm::vec4 Value{0.0f};
    };

    void SetFloat(std::string_view name, float value);
    void SetVector(std::string_view name, const glm::vec4& value);
    // fallback when the name was never set.
    float GetFloat(std::string_view name, float fallback = 0.0f) const;
    glm::vec4 GetVector(std::string_view name, const glm::vec4& fallback = glm::vec4(0.0f)) const;
    bool Has(std::string_view name) const { return Find(name) >= 0; }
    // -1 when absent.
    int Find(std::string_view name) const;

    const std::vector<Entry>& Entries() const { return mEntries; }
    // Bumped when a name is added, so backends know to look up new uniform locations.
    uint32_t LayoutVersion() const { return mLayoutVersion; }

private:
    Entry& Upsert(std::string_view name, Kind kind);

    std::vector<Entry> mEntries;
    uint32_t mLayoutVersion = 0;
};

} // namespace engine
