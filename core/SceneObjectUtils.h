#pragma once

#include <string_view>

namespace engine {
class GameObject;
class Transform;
}

// Small scene-object helpers shared by the spawners and the interface's 3D views.
class SceneObjectUtils {
public:
    // A copy of the template under parent with zero local position, no rotation and unit scale;
    // nullptr when the template is missing or broken (the loader logs it).
    static engine::GameObject* InstantiateAsChild(engine::Transform& parent, std::string_view templatePath);
    // Sets the layer of root and of every descendant.
    static void UpdateLayerRecursive(int layer, engine::GameObject& root);
};
