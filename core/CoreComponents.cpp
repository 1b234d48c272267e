/*
 * Makes the core scene components known to the engine's type registry, each under a fixed name.
 * Classes that derive from Singleton go through RegisterSingleton, the others through Register.
 * CoinMultiplierEngine does not appear because it is a plain object with its own static instance,
 * not a component.
 */
#include "core/CoreComponents.h"

#include "core/AudioManager.h"
#include "core/BuildingManager.h"
#include "core/CityEngine.h"
#include "core/CurrencyEngine.h"
#include "core/EnemyAudioEvent.h"
#include "core/GameInit.h"
#include "core/HeroAudioEvent.h"
#include "core/LocalizedText.h"
#include "core/LoopingSound.h"
#include "core/MusicNode.h"
#include "core/MySceneManager.h"
#include "core/PaintEngine.h"
#include "core/PlayerData.h"
#include "core/PlaySound.h"
#include "core/SceneTransitionStandIn.h"
#include "core/SettingsManager.h"
#include "core/StartFlowStandIn.h"
#include "core/TimeScaleAnimator.h"
#include "core/TouchHandler.h"
#include "core/GameEngine.h"
#include "core/MyRandom.h"
#include "core/ParticleSystemPoolable.h"
#include "core/ParticleySystemPoolManager.h"
#include "core/Poolable.h"
#include "engine/scene/TypeRegistry.h"

void RegisterCoreComponents(engine::TypeRegistry& types) {
    // The name is a separate string, so renaming a class does not change the name it is registered
    // under.
    RegisterSingleton<BuildingManager>(types, "BuildingManager");
    types.Register<CityEngine>("CityEngine");
    RegisterSingleton<CurrencyEngine>(types, "CurrencyEngine");
    RegisterSingleton<PaintEngine>(types, "PaintEngine");
    RegisterSingleton<PlayerData>(types, "PlayerData");
    RegisterSingleton<GameInit>(types, "GameInit");
    RegisterSingleton<MySceneManager>(types, "MySceneManager");
    RegisterSingleton<SceneTransitionStandIn>(types, "SceneTransitionStandIn");
    types.Register<StartFlowStandIn>("StartFlowStandIn");
    types.Register<TimeScaleAnimator>("TimeScaleAnimator");
    RegisterSingleton<TouchHandler>(types, "TouchHandler");
    RegisterSingleton<GameEngine>(types, "GameEngine");
    types.Register<MyRandom>("MyRandom");
    types.Register<Poolable>("Poolable");
    // The second type argument names Poolable as the base, and Poolable itself is registered just
    // before.
    types.Register<ParticleSystemPoolable, Poolable>("ParticleSystemPoolable");
    RegisterSingleton<ParticleySystemPoolManager>(types, "ParticleySystemPoolManager");
    RegisterSingleton<AudioManager>(types, "AudioManager");
    RegisterSingleton<MusicNode>(types, "MusicNode");
    types.Register<LoopingSound>("LoopingSound");
    types.Register<EnemyAudioEvent>("EnemyAudioEvent");
    types.Register<HeroAudioEvent>("HeroAudioEvent");
    types.Register<PlaySound>("PlaySound");
    types.Register<SettingsManager>("SettingsManager");
    // Takes its name from the class's own constant, so code that uses kTypeName and the registry
    // cannot drift apart.
    types.Register<LocalizedText>(LocalizedText::kTypeName);
}
