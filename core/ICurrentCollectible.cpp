#include "core/ICurrentCollectible.h"

#include "core/BuildingManager.h"
#include "core/CityEngine.h"
#include "core/ICollectible.h"
#include "core/PaintEngine.h"

namespace {

// Until the progress scene exists: the selected city's current part, in the colour with the
// smallest id among the loaded ones, so a run can reach its target.
class StandInCollectible final : public ICollectible, public ICurrentCollectible {
public:
    int GetPaint() const override {
        if (PaintEngine::instance == nullptr || PaintEngine::instance->paints.empty()) {
            return 0;
        }
        return PaintEngine::instance->paints.begin()->first;
    }
    int GetPaintTarget() const override {
        BuildingManager* buildings = BuildingManager::instance;
        CityEngine* city = buildings != nullptr ? buildings->GetCurrentCity() : nullptr;
        return city != nullptr ? city->GetPaintTarget(buildings->GetLevelProgress()) : 0;
    }
    ICollectible* currentCollectible() override {
        return BuildingManager::instance != nullptr && BuildingManager::instance->GetCurrentCity() != nullptr ? this
                                                                                                          : nullptr;
    }
};

} // namespace

ICurrentCollectible& ICurrentCollectible::Get() {
    static StandInCollectible standIn;
    return current != nullptr ? *current : standIn;
}
