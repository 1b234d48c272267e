/*
 * Turns the scene's effect list into pools and gives out copies from them by name. Start fills the
 * three maps under the same name and Instantiate reads them, so a call made before Start finds no
 * pool and returns nullptr.
 */
#include "core/ParticleySystemPoolManager.h"

#include "engine/log/Log.h"
#include "engine/scene/GameObject.h"

void ParticleySystemPoolManager::TemplateConf::DeclareFields(engine::FieldSet<TemplateConf>& fields) {
    fields.Add("template", &TemplateConf::templatePath)
        .Add("countInPool", &TemplateConf::countInPool)
        .Add("allocateIfEmpty", &TemplateConf::allocateIfEmpty);
}

void ParticleySystemPoolManager::DeclareFields(engine::FieldSet<ParticleySystemPoolManager>& fields) {
    fields.Add("templates", &ParticleySystemPoolManager::templates);
}

void ParticleySystemPoolManager::Start() {
    for (const TemplateConf& conf : templates) {
        const std::string name(ObjectPool::TemplateName(conf.templatePath));
        // The pool is built in place, and only when the name is new. Names come from the last path
        // segment, so two paths that end alike count as one effect.
        auto [it, inserted] = pools.try_emplace(name, GetWorld());
        if (!inserted) {
            // The first configuration of a name wins; a second would strand the first's copies.
            engine::LogWarning("ParticleySystemPoolManager : effect " + name + " configured twice");
            continue;
        }
        templatesByName[name] = conf.templatePath;
        poolConfigs[name] = conf;
        ObjectPool& pool = it->second;
        pool.AddObjects(conf.templatePath, conf.countInPool, &GetTransform(), false);
        pool.SetRecycle(true);
    }
}

engine::GameObject* ParticleySystemPoolManager::Instantiate(std::string_view name, engine::Transform* parent) {
    const auto poolIt = pools.find(name);
    if (poolIt == pools.end()) {
        engine::LogError("ParticleySystemPoolManager : no pool for effect " + std::string(name));
        return nullptr;
    }
    ObjectPool& pool = poolIt->second;
    // An empty pool that may grow falls through to the same InstantiateObject call as a filled
    // one.
    if (pool.count() == 0) {
        const auto confIt = poolConfigs.find(name);
        if (confIt == poolConfigs.end() || !confIt->second.allocateIfEmpty) {
            return nullptr;
        }
        engine::LogWarning("Warning : particle system " + std::string(name) + " pool in 0 => allocating");
    }
    // This lookup needs no end check, because Start adds the template entry together with the
    // pool.
    engine::GameObject* effect = pool.InstantiateObject(templatesByName.find(name)->second);
    if (effect != nullptr) {
        effect->GetTransform().SetParent(parent, false);
    }
    return effect;
}
