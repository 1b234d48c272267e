#pragma once

#include "core/ObjectPool.h"
#include "core/Singleton.h"

#include "engine/assets/FieldSet.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class GameObject;
class Transform;
}

// Hands out pooled particle effects by effect name. Lives in "Master"; the effects and their pool
// sizes are set in the scene. Each effect has one recycling pool, filled under this manager when it
// starts, so effects come back by themselves once their particles have died.
class ParticleySystemPoolManager : public Singleton<ParticleySystemPoolManager> {
public:
    struct TemplateConf {
        // Resource path of a template carrying a ParticleSystemPoolable; the effect is named by the
        // path's last segment. ("template" in the scene file: the word is reserved in C++.)
        std::string templatePath;
        int countInPool = 0;
        // May make a new copy when its pool is empty (with a warning), else the effect is skipped.
        bool allocateIfEmpty = false;

        static void DeclareFields(engine::FieldSet<TemplateConf>& fields);
    };

    std::vector<TemplateConf> templates;
    std::map<std::string, ObjectPool, std::less<>> pools;
    std::map<std::string, std::string, std::less<>> templatesByName;
    std::map<std::string, TemplateConf, std::less<>> poolConfigs;

    static void DeclareFields(engine::FieldSet<ParticleySystemPoolManager>& fields);

    void Start() override;

    // An effect under parent (local pose kept as it is), still inactive: the caller positions,
    // activates and plays it. nullptr when its pool is empty and may not grow, and for a name
    // without a pool (logged; nothing is created for it).
    engine::GameObject* Instantiate(std::string_view name, engine::Transform* parent);
};
