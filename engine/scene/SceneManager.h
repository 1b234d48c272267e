#pragma once

#include "engine/scene/AsyncOperation.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class TemplateLoader;
class World;

enum class LoadSceneMode { Single, Additive };

// Loads and unloads scenes by name ("Start" is the file "Scenes/Start"). Requests are carried out at
// the start of the next frame, in the order made; each returns an operation a routine can await.
// A single load destroys every loaded scene's objects (all but the survive-loads set) before any
// creation step of the new scene runs.
class SceneManager {
public:
    SceneManager(World& world, TemplateLoader& loader);

    AsyncOperationPtr LoadSceneAsync(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
    AsyncOperationPtr UnloadSceneAsync(std::string_view name);
    // Nothing is cached beyond the parsed files, so this completes at once.
    AsyncOperationPtr UnloadUnusedAssets();

    bool IsLoaded(std::string_view name) const;
    std::string ActiveSceneName() const;
    int SceneHandle(std::string_view name) const;
    const std::vector<std::string>& LoadedSceneNames() const { return mLoadedNames; }

    // Carries out the queued requests; the world calls it before the frame's starts.
    void ProcessRequests();

private:
    struct Request {
        std::string Name;
        bool Unload = false;
        LoadSceneMode Mode = LoadSceneMode::Single;
        AsyncOperationPtr Operation;
    };
    struct Loaded {
        std::string Name;
        int Handle = 0;
    };
    void Load(const Request& request);
    void Unload(const Request& request);
    void RefreshNames();

    World& mWorld;
    TemplateLoader& mLoader;
    std::vector<Request> mRequests;
    std::vector<Loaded> mLoaded;
    std::vector<std::string> mLoadedNames;
};

} // namespace engine
