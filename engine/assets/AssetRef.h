#pragma once

#include <string>
#include <utility>

namespace engine {

// A serialised reference to another asset by resource path ("LevelEnvs/Env1"). It only holds the
// path; Resources (or the scene, for templates) turns it into the asset when it is needed, so a
// record can be read before the things it points at are loaded. T documents what it points at.
template <class T>
class AssetRef {
public:
    AssetRef() = default;
    explicit AssetRef(std::string path) : mPath(std::move(path)) {}

    [[nodiscard]] const std::string& Path() const { return mPath; }
    [[nodiscard]] bool IsEmpty() const { return mPath.empty(); }

    friend bool operator==(const AssetRef&, const AssetRef&) = default;

private:
    std::string mPath;
};

}  // namespace engine
