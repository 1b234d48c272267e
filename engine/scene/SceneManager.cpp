/*
 * Queues scene loads and unloads and carries them out in order from a hook the world runs before
 * starts. A request shares its AsyncOperation with the caller, and Load or Unload finishes it
 * last, on failure too, so a waiting routine is not left hanging. mLoaded records the loaded
 * scenes by name and handle, and RefreshNames rebuilds the public name list from it.
 */
#include "engine/scene/SceneManager.h"

#include "engine/log/Log.h"
#include "engine/scene/TemplateLoader.h"
#include "engine/scene/World.h"

#include <algorithm>

namespace engine {

// The hook captures this, so the manager must stay alive for as long as the world can run its
// hooks.
SceneManager::SceneManager(World& world, TemplateLoader& loader) : mWorld(world), mLoader(loader) {
    mWorld.AddPhaseHook(FramePhase::BeforeStarts, [this] { ProcessRequests(); });
}

AsyncOperationPtr SceneManager::LoadSceneAsync(std::string_view name, LoadSceneMode mode) {
    auto operation = std::make_shared<AsyncOperation>();
    mRequests.push_back({std::string(name), false, mode, operation});
    return operation;
}

AsyncOperationPtr SceneManager::UnloadSceneAsync(std::string_view name) {
    auto operation = std::make_shared<AsyncOperation>();
    // The mode is only a filler here; Unload does not read it.
    mRequests.push_back({std::string(name), true, LoadSceneMode::Single, operation});
    return operation;
}

AsyncOperationPtr SceneManager::UnloadUnusedAssets() {
    auto operation = std::make_shared<AsyncOperation>();
    operation->Finish();
    return operation;
}

bool SceneManager::IsLoaded(std::string_view name) const {
    return std::any_of(mLoaded.begin(), mLoaded.end(), [&](const Loaded& l) { return l.Name == name; });
}

std::string SceneManager::ActiveSceneName() const { return mWorld.SceneName(mWorld.ActiveScene()); }

// Returns 0 for a name that is not loaded, and the earliest entry if a name was loaded twice.
int SceneManager::SceneHandle(std::string_view name) const {
    for (const Loaded& loaded : mLoaded) {
        if (loaded.Name == name) return loaded.Handle;
    }
    return 0;
}

void SceneManager::ProcessRequests() {
    if (mRequests.empty()) return;
    std::vector<Request> requests;
    // Swapping the queue out lets scene code make new requests while these run; those wait for the
    // next call.
    requests.swap(mRequests);
    for (const Request& request : requests) {
        if (request.Unload) {
            Unload(request);
        } else {
            Load(request);
        }
    }
}

void SceneManager::Load(const Request& request) {
    if (request.Mode == LoadSceneMode::Single) {
        // The default scene the world starts with holds objects made before any load.
        std::vector<Loaded> old;
        // The list is emptied first, so code that runs during the destruction no longer finds the
        // old scenes through IsLoaded.
        old.swap(mLoaded);
        for (const Loaded& loaded : old) mWorld.DestroySceneNow(loaded.Handle);
        if (mWorld.ActiveScene() != World::kDontDestroyScene) mWorld.DestroySceneNow(mWorld.ActiveScene());
    }
    const int handle = mWorld.CreateScene(request.Name);
    mLoaded.push_back({request.Name, handle});
    RefreshNames();
    const int previousActive = mWorld.ActiveScene();
    // Objects the new scene makes while it wakes belong to it.
    mWorld.SetActiveScene(handle);
    if (!mLoader.LoadSceneObjects("Scenes/" + request.Name, handle)) {
        LogError("Scene '" + request.Name + "' could not be loaded");
    }
    // If scene 3 was active and 4 is loaded additively, 4 is active only while its objects load,
    // then 3 is again. With no previous scene (0) the new one stays active.
    if (request.Mode == LoadSceneMode::Additive && previousActive != 0 && previousActive != handle) {
        mWorld.SetActiveScene(previousActive);
    }
    request.Operation->Finish();
}

void SceneManager::Unload(const Request& request) {
    auto it = std::find_if(mLoaded.begin(), mLoaded.end(), [&](const Loaded& l) { return l.Name == request.Name; });
    if (it == mLoaded.end()) {
        LogWarning("Scene '" + request.Name + "' is not loaded");
        request.Operation->Finish();
        return;
    }
    // The handle is copied out because erase invalidates the iterator.
    const int handle = it->Handle;
    mLoaded.erase(it);
    RefreshNames();
    mWorld.DestroySceneNow(handle);
    // The active handle must not keep naming a destroyed scene, so the earliest loaded one takes
    // over, or a new scene that is not listed in mLoaded.
    if (mWorld.ActiveScene() == handle) {
        mWorld.SetActiveScene(mLoaded.empty() ? mWorld.CreateScene("") : mLoaded.front().Handle);
    }
    request.Operation->Finish();
}

void SceneManager::RefreshNames() {
    mLoadedNames.clear();
    for (const Loaded& loaded : mLoaded) mLoadedNames.push_back(loaded.Name);
}

} // namespace engine
