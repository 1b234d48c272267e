/*
 * Keeps inactive copies of templates on one free list, which Init fills through the world's
 * TemplateLoader. GetRandom takes a model off the list and Release puts it back. The pool keeps no
 * record of models handed out and makes no new ones on demand, so count must cover the most that
 * callers hold at once.
 */
#include "core/ModelPool.h"

#include "core/MyRandom.h"
#include "engine/log/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TemplateLoader.h"
#include "engine/scene/World.h"

void ModelPool::Init(const std::vector<std::string>& templatePaths, int count, engine::Transform* parent) {
    auto* loader = mWorld->Service<engine::TemplateLoader>();
    if (loader == nullptr) {
        engine::LogError("ModelPool : no template loader");
        return;
    }
    for (const std::string& path : templatePaths) {
        for (int i = 0; i < count; ++i) {
            engine::GameObject* copy = loader->Instantiate(path, parent, false);
            if (copy == nullptr) {
                // A template that fails once is given up for its remaining copies; the next path
                // is still tried.
                break;
            }
            copy->SetActive(false);
            modelsFree.emplace_back(copy);
        }
    }
}

engine::GameObject* ModelPool::GetRandom() {
    // Models destroyed with their container are no longer free.
    std::erase_if(modelsFree, [](const engine::Ref<engine::GameObject>& ref) { return !ref.Exists(); });
    if (modelsFree.empty()) {
        engine::LogError("ModelPool : OUT OF CACHE OBJECTS!");
        return nullptr;
    }
    // The index goes straight into the list, which is not empty here: with 3 free models it has to
    // be 0, 1 or 2.
    const int index = MyRandom::Range(0, static_cast<int>(modelsFree.size()));
    engine::GameObject* model = modelsFree[static_cast<size_t>(index)].Get();
    modelsFree.erase(modelsFree.begin() + index);
    return model;
}

void ModelPool::Release(engine::GameObject* model) {
    if (model == nullptr) {
        return;
    }
    // The list is not searched for the model, so a caller must give each one back only once per
    // GetRandom.
    modelsFree.emplace_back(model);
    model->SetActive(false);
}

void ModelPool::Clear() {
    for (const engine::Ref<engine::GameObject>& ref : modelsFree) {
        // Models already destroyed along with their parent give nullptr here and are passed over.
        if (engine::GameObject* model = ref.Get()) {
            mWorld->Destroy(*model);
        }
    }
    modelsFree.clear();
}
