// The audio device's per-frame work: advancing every voice and re-applying gains during a mixer
// transition, and the cost of starting sounds (a coin trail's one-shots) once warm.
#include "engine/audio/AudioDevice.h"
#include "tests/support/WavFile.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

// The process id in the name keeps benchmark processes running at the same time from overwriting
// each other's clip.
std::filesystem::path WriteClip() {
    const auto file = std::filesystem::temp_directory_path() / ("splotchly-bench-audio-" + std::to_string(getpid()) + ".wav");
    testsupport::WriteWav(file, 1.0, true);
    return file;
}

struct Setup {
    engine::AudioDevice Device;
    engine::AudioClipId Clip;
    std::vector<engine::SoundSourceId> Sources;

    Setup() {
        Device.Open({.Silent = true});
        const auto file = WriteClip();
        Clip = Device.LoadClip("clip", file);
        // The file is removed as soon as the clip is loaded, so nothing later can open it by path.
        std::filesystem::remove(file);
        engine::MixerConfig config;
        config.Groups = {{"Master", ""}, {"Sfx", "Master"}};
        // The snapshots differ in the Sfx level, so moving between them changes the gain of every
        // source in that group.
        config.Snapshots = {{"A", {{"Sfx", 1.0f}}}, {"B", {{"Sfx", 0.0f}}}};
        Device.Mixer().Configure(config);
        (void)Device.CreateListener(true);
        // The voice benchmark indexes this list up to kVoiceCapacity, so there must be at least
        // that many sources.
        for (int i = 0; i < 64; ++i) {
            Sources.push_back(Device.CreateSource());
            Device.SetClip(Sources.back(), Clip);
            // Looping keeps the voices busy however many updates the benchmark runs.
            Device.SetLoop(Sources.back(), true);
            Device.SetGroup(Sources.back(), Device.Mixer().FindGroup("Sfx"));
        }
    }
};

void BM_UpdateAllVoicesDuringTransition(benchmark::State& state) {
    Setup setup;
    for (int i = 0; i < engine::AudioDevice::kVoiceCapacity; ++i) setup.Device.Play(setup.Sources[static_cast<size_t>(i)]);
    bool toB = true;
    for (auto _ : state) {
        // Each iteration heads for the other snapshot and then advances only a sixtieth of a
        // second, so a one-second transition is always under way.
        setup.Device.Mixer().TransitionTo(setup.Device.Mixer().FindSnapshot(toB ? "B" : "A"), 1.0f);
        toB = !toB;
        setup.Device.Update(1.0 / 60.0);
    }
}
BENCHMARK(BM_UpdateAllVoicesDuringTransition);

void BM_CoinTrailOneShots(benchmark::State& state) {
    Setup setup;
    for (auto _ : state) {
        for (int i = 0; i < 10; ++i) setup.Device.PlayOneShot(setup.Sources[0], setup.Clip, 0.5f);
        setup.Device.Update(1.0 / 60.0);
    }
}
BENCHMARK(BM_CoinTrailOneShots);

} // namespace
