/*
 * Shows the hero on a stage and swaps its head, hat or torso. The Load methods save the new id and
 * change the model: a torso at once, a head or hat through the ItemChange routine, which shrinks
 * the old item, has the character loader bring the new one and grows it in. The Update methods
 * only save. Both ways end by raising OnHeroModified. The current ids hold what was last asked for
 * or found on the model, and a Load call for the same id does nothing.
 */
#include "meta/HeroRenderer.h"

#include "core/AudioManager.h"
#include "core/PlayerData.h"
#include "engine/components/Animator.h"
#include "engine/components/AudioSource.h"
#include "engine/components/ParticleSystem.h"
#include "engine/components/SkinnedMeshRenderer.h"
#include "engine/render/Aabb.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/tween/TweenManager.h"
#include "meta/CharacterLoader.h"
#include "meta/HeroHatController.h"
#include "meta/HeroHeadController.h"
#include "meta/HeroTorsoController.h"
#include "meta/ISelectContentAnalytics.h"

#include <vector>

namespace {

constexpr float kShrinkSeconds = 0.1f;
constexpr float kGrowSeconds = 0.5f;
constexpr float kHatLift = 0.2f;
constexpr float kHatLiftSeconds = 0.15f;
constexpr float kHatDropSeconds = 0.4f;
// Never culled on the stage, whatever pose the animation takes.
constexpr glm::vec3 kStageBoundsExtents{5555.0f, 5555.0f, 5555.0f};

void TweenScale(engine::TweenManager& tweens, engine::GameObject& object, const glm::vec3& to, float seconds, engine::Ease ease) {
    // The tween outlives this call and the object may be destroyed meanwhile, so the lambdas hold
    // a Ref and test it on each step. SetTarget ties the tween to the object, which is how
    // KillTarget finds it.
    const engine::Ref<engine::GameObject> target(&object);
    tweens.To([target] { return target ? target->GetTransform().LocalScale() : glm::vec3(0.0f); },
              [target](glm::vec3 scale) {
                  if (target) target->GetTransform().SetLocalScale(scale);
              },
              to, seconds)
        .SetEase(ease)
        .SetTarget(&object);
}

// The hop runs along the hat's up axis (local y in our rigs).
void TweenHatHeight(engine::TweenManager& tweens, engine::GameObject& object, float to, float seconds, float delay,
                    engine::Ease ease) {
    const engine::Ref<engine::GameObject> target(&object);
    tweens.To([target] { return target ? target->GetTransform().LocalPosition().y : 0.0f; },
              [target](float y) {
                  if (!target) return;
                  // The position is read afresh on each step and only y is replaced, so x and z
                  // keep whatever other code gives them.
                  glm::vec3 p = target->GetTransform().LocalPosition();
                  p.y = y;
                  target->GetTransform().SetLocalPosition(p);
              },
              to, seconds)
        .SetEase(ease)
        .SetDelay(delay)
        .SetTarget(&object);
}

} // namespace

void HeroRenderer::DeclareFields(engine::FieldSet<HeroRenderer>& fields) {
    fields.Add("characterLoader", &HeroRenderer::characterLoader)
        .Add("psHeadChange", &HeroRenderer::psHeadChange)
        .Add("psHatChange", &HeroRenderer::psHatChange)
        .Add("psTorsoChange", &HeroRenderer::psTorsoChange)
        .Add("sfxHeroItemChange", &HeroRenderer::sfxHeroItemChange)
        .Add("heroRoot", &HeroRenderer::heroRoot)
        .Add("shadowPlane", &HeroRenderer::shadowPlane);
}

void HeroRenderer::TakeCurrentIds() {
    CharacterLoader* loader = characterLoader.Get();
    // A slot with no item leaves its former id as it was.
    if (loader == nullptr) return;
    if (HeroHatController* hat = loader->hatController.Get()) currentHatId = hat->id();
    if (HeroHeadController* head = loader->headController.Get()) currentHeadId = head->id();
    if (HeroTorsoController* torso = loader->torsoController.Get()) currentTorsoId = torso->id();
}

void HeroRenderer::Start() {
    // From here on OnEnable reloads. The first enable comes before Start, which does its own
    // reload, so the hero is not loaded twice.
    mStarted = true;
    CharacterLoader* loader = characterLoader.Get();
    if (loader != nullptr) {
        loader->Reload();
        // The stage hero stands and looks around rather than running.
        if (engine::Animator* animator = loader->GetAnimator()) animator->SetTrigger("idle");
    }
    TakeCurrentIds();
    if (loader != nullptr) {
        // The hat's resting height for every later hop, taken while no tween is moving it.
        if (HeroHatController* hat = loader->hatController.Get()) hatDefaultLocalPosition = hat->GetTransform().LocalPosition();
        std::vector<HeroTorsoController*> torsos;
        loader->GetGameObject().GetComponentsInChildren(torsos, true);
        for (HeroTorsoController* torso : torsos) {
            if (engine::SkinnedMeshRenderer* mesh = torso->GetRenderer()) {
                mesh->SetLocalBounds(engine::Aabb::FromCenterExtents(mesh->LocalBounds().Center(), kStageBoundsExtents));
            }
        }
    }
    // The rotation SetSnapshotPose returns to, however the hero has been turned since.
    if (engine::GameObject* root = heroRoot.Get()) heroRootIdentityRotation = root->GetTransform().Rotation();
}

void HeroRenderer::OnEnable() {
    if (mStarted) StartRoutine(ReloadNextFrame());
}

engine::Routine HeroRenderer::ReloadNextFrame() {
    co_await engine::NextFrame();
    // The loader is looked up after the wait, since it may have gone during that frame. The ids
    // are read again because the reload may have put on other items.
    if (CharacterLoader* loader = characterLoader.Get()) loader->Reload();
    TakeCurrentIds();
}

// Leaves the model and currentHeadId alone, so a later LoadHead with the same id still performs
// the visible change.
void HeroRenderer::UpdateHead(std::string_view id) {
    if (PlayerData::instance != nullptr) PlayerData::instance->SetHeroHead(id);
    OnHeroModified.Raise();
}

void HeroRenderer::UpdateHat(std::string_view id) {
    if (PlayerData::instance != nullptr) PlayerData::instance->SetHeroHat(id);
    OnHeroModified.Raise();
}

void HeroRenderer::UpdateTorso(std::string_view id) {
    if (PlayerData::instance != nullptr) PlayerData::instance->SetHeroTorso(id);
    OnHeroModified.Raise();
}

void HeroRenderer::PlayChange(engine::ParticleSystem* effect) {
    // No effect means no sound either. The effect's object is switched on before Play, as it may
    // be inactive.
    if (effect == nullptr) return;
    effect->GetGameObject().SetActive(true);
    effect->Play();
    if (engine::AudioSource* sound = sfxHeroItemChange.Get()) {
        if (AudioManager::instance != nullptr) {
            AudioManager::instance->PlaySfx(sound);
        } else {
            sound->Play();
        }
    }
}

void HeroRenderer::LoadHead(std::string_view id) {
    if (id == currentHeadId) return;
    // Set before the routine starts, so asking for the same head again while the change runs does
    // not start a second one. The id is also saved first, because the routine calls the loader
    // without passing one.
    currentHeadId = std::string(id);
    if (PlayerData::instance != nullptr) PlayerData::instance->SetHeroHead(id);
    StartRoutine(ItemChange(true));
}

void HeroRenderer::LoadHat(std::string_view id) {
    if (id == currentHatId) return;
    currentHatId = std::string(id);
    if (PlayerData::instance != nullptr) PlayerData::instance->SetHeroHat(id);
    StartRoutine(ItemChange(false));
}

void HeroRenderer::LoadTorso(std::string_view id) {
    if (id == currentTorsoId) return;
    currentTorsoId = std::string(id);
    if (PlayerData::instance != nullptr) PlayerData::instance->SetHeroTorso(id);
    // A torso has no shrink or grow phase: effect, swap and event all happen within this call.
    PlayChange(psTorsoChange.Get());
    if (CharacterLoader* loader = characterLoader.Get()) loader->LoadTorso();
    OnHeroModified.Raise();
}

namespace {

engine::GameObject* ItemObject(CharacterLoader& loader, bool head) {
    if (head) {
        HeroHeadController* item = loader.headController.Get();
        return item != nullptr ? &item->GetGameObject() : nullptr;
    }
    HeroHatController* item = loader.hatController.Get();
    return item != nullptr ? &item->GetGameObject() : nullptr;
}

} // namespace

// A head or hat change: the item shrinks away, the change effect plays, the new item grows in
// (a new head makes the hat hop), and the event follows once everything has settled.
engine::Routine HeroRenderer::ItemChange(bool head) {
    // A counter rather than a flag, because a head and a hat change can overlap: it goes 1, 2,
    // then back to 1 when the first ends.
    ++mChanges;
    CharacterLoader* loader = characterLoader.Get();
    auto* tweens = GetWorld().Service<engine::TweenManager>();
    if (loader != nullptr && tweens != nullptr) {
        // The hat's tweens are stopped for a head change too, since a hop from an earlier change
        // may still be moving it and would fight the new one.
        if (engine::GameObject* hat = ItemObject(*loader, false)) tweens->KillTarget(hat);
        if (engine::GameObject* item = ItemObject(*loader, head)) {
            tweens->KillTarget(item);
            TweenScale(*tweens, *item, glm::vec3(0.0f), kShrinkSeconds, engine::Ease::OutQuart);
        }
    }
    co_await engine::WaitForSeconds(kShrinkSeconds);
    PlayChange(head ? psHeadChange.Get() : psHatChange.Get());
    // Looked up again because the loader may have been destroyed during the wait.
    loader = characterLoader.Get();
    if (loader != nullptr) {
        if (head) {
            loader->LoadHead();
        } else {
            loader->LoadHat();
        }
        // Fetched after the load, as the slot may now hold a different object from the one that
        // shrank.
        engine::GameObject* item = ItemObject(*loader, head);
        if (tweens != nullptr && item != nullptr) {
            // The tween starts from the scale it reads, so the item must be at zero for it to grow
            // from nothing.
            item->GetTransform().SetLocalScale(glm::vec3(0.0f));
            TweenScale(*tweens, *item, head ? loader->headScale : loader->hatScale, kGrowSeconds, engine::Ease::OutElastic);
        }
        engine::GameObject* hat = ItemObject(*loader, false);
        if (head && tweens != nullptr && hat != nullptr) {
            // Both tweens aim at heights measured from the stored rest, not from the hat's present
            // height, so a hop cut short never leaves later ones higher. With rest at 1.0 the hat
            // rises to 1.2 in 0.15 s; the drop is delayed by those 0.15 s and takes 0.4 s back to
            // 1.0.
            const float rest = hatDefaultLocalPosition.y;
            TweenHatHeight(*tweens, *hat, rest + kHatLift, kHatLiftSeconds, 0.0f, engine::Ease::OutCubic);
            TweenHatHeight(*tweens, *hat, rest, kHatDropSeconds, kHatLiftSeconds, engine::Ease::OutBounce);
        }
    }
    co_await engine::WaitForSeconds(kGrowSeconds);
    --mChanges;
    OnHeroModified.Raise();
}

void HeroRenderer::Show() {
    // Activation runs OnEnable, so showing a hidden hero that has already started also reloads it
    // one frame later.
    GetGameObject().SetActive(true);
}

void HeroRenderer::Hide() {
    GetGameObject().SetActive(false);
}

void HeroRenderer::SetSnapshotPose() {
    if (engine::GameObject* shadow = shadowPlane.Get()) shadow->SetActive(false);
    if (engine::GameObject* root = heroRoot.Get()) {
        // Must be paired with ResetSnapshotPose: a second call in between would store the snapshot
        // rotation here and lose the one to restore.
        snapshotResetRotation = root->GetTransform().Rotation();
        root->GetTransform().SetRotation(heroRootIdentityRotation);
    }
    if (CharacterLoader* loader = characterLoader.Get()) loader->SetSnapshotPose(true);
}

void HeroRenderer::ResetSnapshotPose() {
    if (engine::GameObject* root = heroRoot.Get()) root->GetTransform().SetRotation(snapshotResetRotation);
    if (CharacterLoader* loader = characterLoader.Get()) loader->SetSnapshotPose(false);
    if (engine::GameObject* shadow = shadowPlane.Get()) shadow->SetActive(true);
}

void HeroRenderer::LogSelectedContent() {
    // Reports the ids last chosen, so a head or hat whose change is still running is already
    // logged as the new one.
    ISelectContentAnalytics& analytics = ISelectContentAnalytics::Get();
    analytics.LogSelectContent("hero", currentTorsoId);
    analytics.LogSelectContent("hero", currentHatId);
    analytics.LogSelectContent("hero", currentHeadId);
}
