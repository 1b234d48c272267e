/*
 * Lets one component answer for five street interfaces, mostly by counting the calls. Awake claims
 * the static slots that are empty and OnDestroy gives back those it holds, so another
 * implementation is neither displaced nor cleared.
 */
#include "street/StreetStandIn.h"

#include "street/RoomGenerator.h"

namespace {

template <class I>
void Take(I*& slot, I* self) {
    if (slot == nullptr) slot = self;
}

template <class I>
void Give(I*& slot, I* self) {
    if (slot == self) slot = nullptr;
}

} // namespace

void StreetStandIn::DeclareFields(engine::FieldSet<StreetStandIn>& fields) {
    fields.Add("skyWorld", &StreetStandIn::skyWorld).Add("debugBuild", &StreetStandIn::debugBuild);
}

void StreetStandIn::Awake() {
    // The interface is spelled out because deduction would see two different types, the slot's
    // interface and StreetStandIn, and fail.
    Take<IStreetStretches>(IStreetStretches::current, this);
    Take<IRivalRestore>(IRivalRestore::current, this);
    Take<IStreetEnvironment>(IStreetEnvironment::current, this);
    Take<IDeveloperOverlay>(IDeveloperOverlay::current, this);
    Take<IBlastTargets>(IBlastTargets::current, this);
}

void StreetStandIn::OnDestroy() {
    Give<IStreetStretches>(IStreetStretches::current, this);
    Give<IRivalRestore>(IRivalRestore::current, this);
    Give<IStreetEnvironment>(IStreetEnvironment::current, this);
    Give<IDeveloperOverlay>(IDeveloperOverlay::current, this);
    Give<IBlastTargets>(IBlastTargets::current, this);
}

engine::GameObject* StreetStandIn::StreetRoot() const {
    // Read afresh on each call, so the root is null whenever there is no generator.
    return RoomGenerator::instance != nullptr ? &RoomGenerator::instance->GetGameObject() : nullptr;
}

void StreetStandIn::CreateBonusCoins(RoomGenerator& /*generator*/) { ++bonusCoinsCreated; }

void StreetStandIn::ClearRoomsAhead(RoomGenerator& /*generator*/) { ++roomsAheadCleared; }

void StreetStandIn::HandlePowerupActivate(RoomGenerator& /*generator*/, bool /*active*/) { ++powerupActivations; }

void StreetStandIn::StartBonusStretch(RoomGenerator& generator) {
    ++bonusStretches;
    // Nothing here turns the generator back on; resuming the rooms is left to other code.
    generator.isEnabled = false;
}

void StreetStandIn::ReleaseMonstersInside(Room& /*room*/) { ++monstersReleased; }
