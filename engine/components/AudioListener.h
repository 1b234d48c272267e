#pragma once

#include "engine/audio/AudioIds.h"
#include "engine/scene/Component.h"

namespace engine {

class AudioDevice;
class World;

// The ears of the world, usually on a camera. Only an enabled listener hears: switch between the
// gameplay and the interface camera by enabling one listener and disabling the other; with none
// enabled the game is silent. The global listener volume (0..1) scales everything heard.
class AudioListener : public Component {
public:
    static constexpr const char* kTypeName = "AudioListener";

    ~AudioListener() override;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // True while this listener is the one the device hears through.
    [[nodiscard]] bool IsActiveListener() const;
    [[nodiscard]] AudioListenerId ListenerId() const { return mListener; }

    // The global listener volume of the world's device; nothing without a device (reads 1).
    static void SetVolume(World& world, float volume);
    [[nodiscard]] static float GetVolume(const World& world);

private:
    AudioListenerId mListener;
    // The device outlives the world (see AudioSource).
    AudioDevice* mDevice = nullptr;
};

} // namespace engine
