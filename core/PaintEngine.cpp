/*
 * Loads the paint colours into a table keyed by a hash of their asset names and counts the paint
 * held of each. LoadPaints gives paints and paintResources the same ids, and a lookup with another
 * id is logged. The monument paint has a separate total, read from PlayerData on loading and
 * written back as it grows.
 */
#include "core/PaintEngine.h"

#include "core/ColorExtensions.h"
#include "core/PlayerData.h"
#include "core/RecordFolder.h"
#include "core/TextHash.h"
#include "engine/assets/Resources.h"
#include "engine/log/Log.h"
#include "engine/math/Mathf.h"
#include "engine/scene/World.h"

namespace {

constexpr float kColorUILightness = 1.35f;

void LogUnknown(int paintId) { engine::LogErrorF("PaintEngine : unknown paint id {0}", paintId); }

}  // namespace

void PaintEngine::DeclareFields(engine::FieldSet<PaintEngine>& fields) {
    fields.Add("monumentPaint", &PaintEngine::monumentPaint);
}

// Works on a copy, so the loaded record stays as it is. The id comes from the asset name, so
// renaming a paint's file changes its id, and an amount stored under the old id is no longer
// found.
DataPaint PaintEngine::Prepare(const DataPaint& record, std::string_view assetName) {
    DataPaint paint = record;
    paint.id = TextHash::Of(assetName);
    paint.colorUI = ColorExtensions::ColorLightness(paint.color, kColorUILightness);
    return paint;
}

void PaintEngine::Start() { LoadPaints(); }

// Starts from empty tables, so calling it again sets every colour's amount back to 0.
void PaintEngine::LoadPaints() {
    paints.clear();
    paintResources.clear();
    mMonumentPaint.reset();
    monumentPaintCount = 0;
    engine::Resources* resources = GetWorld().Service<engine::Resources>();
    if (resources == nullptr) {
        engine::LogError("PaintEngine : no resources; no paint colours");
        return;
    }
    for (const auto& [path, record] : LoadRecordsWithPaths<DataPaint>(*resources, DataPaint::kFolder)) {
        const std::string name = engine::Resources::AssetName(path);
        DataPaint paint = Prepare(*record, name);
        // Two names can hash to the same id. The first one loaded keeps it, since emplace would
        // drop the second without a word.
        if (paints.contains(paint.id)) {
            engine::LogErrorF("PaintEngine : paint {0} has the id {1} of another colour; left out", path, paint.id);
            continue;
        }
        // The entry also makes the id known to AddPaint and GetPaintAmount.
        paintResources[paint.id] = 0;
        paints.emplace(paint.id, std::move(paint));
    }
    if (monumentPaint.IsEmpty()) {
        engine::LogWarning("PaintEngine : no monument paint set");
        return;
    }
    if (const DataPaint* record = resources->Load(monumentPaint)) {
        mMonumentPaint = Prepare(*record, engine::Resources::AssetName(monumentPaint.Path()));
        if (const PlayerData* store = PlayerData::instance) {
            monumentPaintCount = store->GetPaint(mMonumentPaint->id);
        }
    }
}

// The pointer leads into paints, so it must not be kept across a LoadPaints call.
const DataPaint* PaintEngine::GetPaint(int paintId) const {
    const auto found = paints.find(paintId);
    if (found == paints.end()) {
        LogUnknown(paintId);
        return nullptr;
    }
    return &found->second;
}

void PaintEngine::AddPaint(int paintId, int amount) {
    const auto found = paintResources.find(paintId);
    // An unknown id adds no entry, which keeps the ids here equal to those in paints.
    if (found == paintResources.end()) {
        LogUnknown(paintId);
        return;
    }
    found->second += amount;
}

// Zeroes the amounts instead of clearing the map, because AddPaint refuses ids without an entry.
// The monument total is not touched.
void PaintEngine::Empty() {
    for (auto& [id, amount] : paintResources) {
        amount = 0;
    }
}

int PaintEngine::GetPaintAmount(int paintId) const {
    const auto found = paintResources.find(paintId);
    if (found == paintResources.end()) {
        LogUnknown(paintId);
        return 0;
    }
    return found->second;
}

void PaintEngine::AddPaintMonument(int amount) {
    // The total in memory grows first, even if it cannot be stored below, and stops at the int
    // limit instead of wrapping.
    monumentPaintCount = engine::Mathf::SaturatingAdd(monumentPaintCount, amount);
    if (!mMonumentPaint) {
        engine::LogError("PaintEngine : no monument paint; the banked paint is not stored");
        return;
    }
    if (PlayerData* store = PlayerData::instance) {
        // Stores the new total, not the increase: 5 added to 30 writes 35.
        store->SetPaint(mMonumentPaint->id, monumentPaintCount);
    }
}
