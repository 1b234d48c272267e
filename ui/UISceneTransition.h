#pragma once

#include "core/ISceneTransition.h"
#include "core/Singleton.h"
#include "engine/scene/Ref.h"

namespace engine {
template <class T> class MethodSet;
class CanvasGroup;
class Image;
class RectTransform;
}

// The cover of scene changes: opaque with the logo and a loading panel while a scene loads, faded
// out (game time) when the scene manager reports the load done. Tall screens (aspect 1.8 or more)
// get logo1 and loading1, others logo2 and loading2. Persistent, on the first scene's canvas.
class UISceneTransition : public Singleton<UISceneTransition>, public ISceneTransition {
public:
    static constexpr float kFadeSeconds = 0.2f;
    static constexpr float kDeactivateSeconds = 0.1f;
    static constexpr float kTallAspect = 1.8f;
    static constexpr const char* kDeactivateMethod = "Deactivate";

    engine::Ref<engine::CanvasGroup> canvasGroup;
    engine::Ref<engine::RectTransform> loadingPanel;
    engine::Ref<engine::Image> logo1;
    engine::Ref<engine::Image> logo2;
    engine::Ref<engine::RectTransform> loading1;
    engine::Ref<engine::RectTransform> loading2;
    bool isLoading = true;
    static inline bool autoplay = true;

    static void DeclareFields(engine::FieldSet<UISceneTransition>& fields);
    static void DeclareMethods(engine::MethodSet<UISceneTransition>& methods);

    void OnSingletonCreate() override;

    void Close(Callback callback) override;
    void Open2() override;
    void SetLoadingEnabled(bool enabled) override;
    [[nodiscard]] bool IsLoading() const override { return isLoading; }
    void Open();
    void Deactivate();

private:
    engine::Routine OpenNextFrame();
};
