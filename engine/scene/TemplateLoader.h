#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace engine {

class GameObject;
class Resources;
class Transform;
class World;
class ReferenceResolver;
struct LoadContext;

// Builds object trees from template and scene files (JSON) and instantiates templates.
//
// An object node: {"name", "tag", "layer", "active", "position": [x,y,z], "rotation": [x,y,z] (Euler
// degrees), "scale", "id" (for "#id" references from fields of the same file), "components":
// [{"type": "Name", "enabled": true, "fields": {...}}], "children": [nodes...]}. A node with
// "template": "Path" is an instance of that template, its other keys overriding the instance root's;
// with "required": true a missing or unreadable template is a fatal content error, not a gap.
// A scene file is {"objects": [nodes...]}; a scene that cannot be loaded is always fatal.
class TemplateLoader {
public:
    TemplateLoader(World& world, Resources& resources);

    // Told about content the game cannot run without (resource path and reason); without a
    // handler the error is only logged.
    using FatalHandler = std::function<void(std::string_view path, std::string_view reason)>;
    void SetFatalHandler(FatalHandler handler) { mFatal = std::move(handler); }

    struct Options {
        Transform* Parent = nullptr;
        // With a parent: keep the template's pose as a world pose instead of a local one.
        bool WorldPositionStays = false;
        bool Active = true;
        bool OverridePose = false;
        glm::vec3 Position{0.0f};
        glm::quat Rotation{1.0f, 0.0f, 0.0f, 0.0f};
    };
    // The copy is named exactly like the template (the path's last segment); nullptr when the template
    // is missing or broken (logged).
    GameObject* Instantiate(std::string_view path, const Options& options);
    GameObject* Instantiate(std::string_view path, Transform* parent = nullptr, bool worldPositionStays = false);

    // Builds every object of a scene file into the given scene; false when the file is missing.
    bool LoadSceneObjects(std::string_view path, int scene);

private:
    struct Build {
        std::string File;
        int Scene = 0;
        std::unordered_map<std::string, GameObject*> Ids;
        ReferenceResolver* Resolver = nullptr;
        int Depth = 0;
    };
    GameObject* BuildNode(const nlohmann::json& node, Transform* parent, Build& build);
    void ApplyObjectKeys(const nlohmann::json& node, GameObject& object, Build& build);
    void AddComponents(const nlohmann::json& node, GameObject& object, Build& build);
    void Resolve(Build& build);
    void ReportFatal(std::string_view path, std::string_view what);

    World& mWorld;
    Resources& mResources;
    FatalHandler mFatal;
};

} // namespace engine
