#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

struct _FcConfig;

namespace engine {

// One face of an installed font file, as fontconfig reports it.
struct FontFile {
    std::filesystem::path path;
    // The face inside a collection (.ttc); 0 for plain files.
    int faceIndex = 0;
    std::string family;
    std::string style;

    friend bool operator==(const FontFile&, const FontFile&) = default;
};

// Finds installed fonts by family name through fontconfig. It owns its own fontconfig
// configuration, loaded on the first query (reading the font cache takes a while, and most headless
// runs never ask). Main thread only.
class FontResolver {
public:
    FontResolver();
    ~FontResolver();
    FontResolver(const FontResolver&) = delete;
    FontResolver& operator=(const FontResolver&) = delete;

    // The installed face of family (compared ignoring ASCII case, as fontconfig does) closest to
    // style ("" = regular). Nothing when no installed font has that family: fontconfig itself would
    // answer with its idea of a substitute, which would hide a misspelt name in content.
    [[nodiscard]] std::optional<FontFile> Find(std::string_view family, std::string_view style = {});

    // False when fontconfig could not load its configuration; Find then finds nothing.
    [[nodiscard]] bool IsAvailable();

private:
    bool EnsureConfig();

    _FcConfig* mConfig = nullptr;
    bool mTriedLoad = false;
};

} // namespace engine
