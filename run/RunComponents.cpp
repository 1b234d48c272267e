/*
 * Fills the type registry with the run's components in one pass, then hands the same registry to
 * RegisterRunCameraComponents for the cameras. Each entry pairs a C++ type with a name string
 * equal to the class name. A second template argument names the base a component derives from;
 * entries without one give no base. Bases that are registered here come before the types that name
 * them. The function keeps no state of its own: whatever it does ends up in the registry passed
 * in.
 */
#include "run/RunComponents.h"

#include "core/Poolable.h"
#include "core/Singleton.h"
#include "engine/scene/TypeRegistry.h"
#include "run/AutoConnectJoint.h"
#include "run/CharacterController.h"
#include "run/PlayerAnimator.h"
#include "run/PlayerFxEngine.h"
#include "run/PlayerPowerupController.h"
#include "engine/components/Collider.h"
#include "engine/components/Rigidbody.h"
#include "run/RagdollController.h"
#include "run/RocketController.h"
#include "run/RunCameraComponents.h"
#include "run/ShieldController.h"
#include "run/BaseObject.h"
#include "run/BaseObjectUpdate.h"
#include "run/Box.h"
#include "run/Bridge.h"
#include "run/Bumper.h"
#include "run/CollisionBridge.h"
#include "run/HandRail.h"
#include "run/Hole.h"
#include "run/HoleSensorBase.h"
#include "run/Ramp.h"
#include "run/RigidbodyVelocityAudio.h"
#include "run/RoomCullingStandIn.h"
#include "run/Slippery.h"
#include "run/SoundOnHit.h"
#include "run/Trampoline.h"
#include "run/Coin.h"
#include "run/CoinBig.h"
#include "run/CoinDropper.h"
#include "run/CollectibleLetter.h"
#include "run/DropperObject.h"
#include "run/EffectManager.h"
#include "run/FxPaintCollect.h"
#include "run/FxPaintCollectManager.h"
#include "run/Letter.h"
#include "run/Magnet.h"
#include "run/Multiplier.h"
#include "run/PowerupBlast.h"
#include "run/PowerupCollectable.h"
#include "run/ColorMaterialBlock.h"
#include "run/RollSpikes.h"
#include "run/RotateAroundObject.h"
#include "run/RotateObjectToCamera.h"
#include "run/SpeedArea.h"
#include "run/SpikeBall.h"
#include "run/SwingingSpikeTube.h"
#include "run/TrafficCone.h"
#include "run/TransformKeepRotation.h"
#include "run/Ball.h"
#include "run/BallRotation.h"
#include "run/BowlingPinController.h"
#include "run/BowlingTenPinsController.h"
#include "run/Barrel.h"
#include "run/Barrier.h"
#include "run/CylinderRotation.h"
#include "run/Explodable.h"
#include "run/Explosive.h"
#include "run/TNTBox.h"
#include "run/BoxObject.h"
#include "run/ChainLink.h"
#include "run/KickableMultiplier.h"
#include "run/KickableObject.h"
#include "run/MovingObstacle.h"
#include "run/MovingObstacleCurve.h"
#include "run/RigidbodyDistanceActivator.h"
#include "run/RotateObject.h"
#include "run/TriggerActivate.h"
#include "run/TriggerSurpriseActivate.h"

// To add a component, include its header above and give it one entry in the matching group. If it
// derives from another registered component, name that base as the second argument and place the
// entry below the base's own. The string does not follow a class rename, so the two have to be
// changed together.
void RegisterRunComponents(engine::TypeRegistry& types) {
    // RocketController goes through the singleton helper; components such as SpikeBall and
    // SwingingSpikeTube reach the runner through RocketController::instance and check it for null
    // first.
    RegisterSingleton<RocketController>(types, "RocketController");
    types.Register<PlayerPowerupController>("PlayerPowerupController");
    // ShieldController derives straight from engine::Component, so no base is named; the same
    // holds for Slippery, Trampoline and TriggerActivate below.
    types.Register<ShieldController>("ShieldController");
    // The runner's presentation of the worn hero model.
    types.Register<PlayerAnimator>("PlayerAnimator");
    types.Register<PlayerFxEngine>("PlayerFxEngine");
    types.Register<RagdollController>("RagdollController");
    types.Register<CharacterController>("CharacterController");
    types.Register<AutoConnectJoint>("AutoConnectJoint");
    // Room objects, holes and pads.
    types.Register<BaseObject>("BaseObject");
    // BaseObject is named as the base here and by many entries below, which is why its own entry
    // opens this group.
    types.Register<BaseObjectUpdate, BaseObject>("BaseObjectUpdate");
    types.Register<Box>("Box");
    types.Register<Bridge>("Bridge");
    types.Register<CollisionBridge>("CollisionBridge");
    types.Register<Hole, BaseObject>("Hole");
    types.Register<HoleSensorBase>("HoleSensorBase");
    types.Register<HandRail, BaseObject>("HandRail");
    types.Register<Ramp, BaseObject>("Ramp");
    // SoundOnHit inherits BaseObject and runs BaseUpdate from its own Update, so it is entered
    // with that base.
    types.Register<SoundOnHit, BaseObject>("SoundOnHit");
    types.Register<RigidbodyVelocityAudio, BaseObject>("RigidbodyVelocityAudio");
    types.Register<Trampoline>("Trampoline");
    types.Register<Bumper>("Bumper");
    types.Register<Slippery>("Slippery");
    types.Register<RoomCullingStandIn>("RoomCullingStandIn");
    // Pickups and their effects.
    types.Register<Coin, BaseObject>("Coin");
    // This makes a chain of three: CoinBig names Coin, and Coin names BaseObject. Only the nearest
    // base is given in each entry.
    types.Register<CoinBig, Coin>("CoinBig");
    types.Register<CollectibleLetter, BaseObject>("CollectibleLetter");
    types.Register<Letter>("Letter");
    types.Register<Multiplier, BaseObject>("Multiplier");
    types.Register<PowerupCollectable, BaseObject>("PowerupCollectable");
    types.Register<PowerupBlast, BaseObject>("PowerupBlast");
    types.Register<Magnet>("Magnet");
    types.Register<CoinDropper>("CoinDropper");
    types.Register<DropperObject>("DropperObject");
    // EffectManager is the second and last type here that uses the singleton helper;
    // FxPaintCollectManager, despite its similar name, is registered plainly.
    RegisterSingleton<EffectManager>(types, "EffectManager");
    // Poolable is the one base named in this function that has no entry of its own here.
    types.Register<FxPaintCollect, Poolable>("FxPaintCollect");
    types.Register<FxPaintCollectManager>("FxPaintCollectManager");
    // Room props.
    types.Register<Explosive, BaseObject>("Explosive");
    // TNTBox and Barrel name Explosive rather than BaseObject, so Explosive has to stay their
    // stated base even though it names BaseObject in turn.
    types.Register<TNTBox, Explosive>("TNTBox");
    types.Register<Barrel, Explosive>("Barrel");
    types.Register<Explodable>("Explodable");
    types.Register<CylinderRotation>("CylinderRotation");
    types.Register<Barrier, BaseObject>("Barrier");
    types.Register<BoxObject, BaseObject>("BoxObject");
    types.Register<KickableObject>("KickableObject");
    // KickableMultiplier builds on KickableObject, which itself is entered without a base.
    types.Register<KickableMultiplier, KickableObject>("KickableMultiplier");
    types.Register<MovingObstacle, BaseObject>("MovingObstacle");
    types.Register<MovingObstacleCurve, BaseObject>("MovingObstacleCurve");
    types.Register<RigidbodyDistanceActivator, BaseObject>("RigidbodyDistanceActivator");
    types.Register<TriggerActivate>("TriggerActivate");
    types.Register<TriggerSurpriseActivate>("TriggerSurpriseActivate");
    types.Register<RotateObject>("RotateObject");
    types.Register<ChainLink>("ChainLink");
    types.Register<RotateAroundObject>("RotateAroundObject");
    types.Register<RotateObjectToCamera>("RotateObjectToCamera");
    types.Register<TransformKeepRotation>("TransformKeepRotation");
    types.Register<ColorMaterialBlock>("ColorMaterialBlock");
    types.Register<SwingingSpikeTube>("SwingingSpikeTube");
    types.Register<RollSpikes, BaseObject>("RollSpikes");
    types.Register<SpikeBall, BaseObject>("SpikeBall");
    types.Register<TrafficCone, BaseObject>("TrafficCone");
    types.Register<SpeedArea, BaseObject>("SpeedArea");
    types.Register<Ball, BaseObject>("Ball");
    types.Register<BallRotation>("BallRotation");
    types.Register<BowlingPinController, BaseObject>("BowlingPinController");
    types.Register<BowlingTenPinsController, BaseObject>("BowlingTenPinsController");
    // The camera types go into the same registry, so one call to this function covers both sets.
    RegisterRunCameraComponents(types);
}
