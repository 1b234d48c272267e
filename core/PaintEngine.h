#pragma once

#include <map>
#include <optional>
#include <string_view>

#include "core/Singleton.h"
#include "data/DataPaint.h"
#include "engine/assets/AssetRef.h"

// The paint colours, the paint won in the last run (until the progress scene has used it) and the
// bank of challenge paint waiting to go into the monument. Lives in "Master". A paint id that no
// loaded colour has is logged and answered with nothing; it is never added.
class PaintEngine : public Singleton<PaintEngine> {
public:
    std::map<int, DataPaint> paints;
    // Set in the scene: the colour of the challenge monument's paint.
    engine::AssetRef<DataPaint> monumentPaint;
    std::map<int, int> paintResources;
    // The factor chosen on the challenge score screen.
    int monumentPaintMultiplier = 1;
    int monumentPaintCount = 0;

    static void DeclareFields(engine::FieldSet<PaintEngine>& fields);

    // Loads every colour of "Paints" and the banked monument paint.
    void Start() override;

    // nullptr (logged) for an unknown id.
    [[nodiscard]] const DataPaint* GetPaint(int paintId) const;
    void AddPaint(int paintId, int amount);
    void Empty();
    // 0 (logged) for an unknown id.
    [[nodiscard]] int GetPaintAmount(int paintId) const;
    // amount may be negative (the monument takes paint back out); stored at once.
    void AddPaintMonument(int amount);

    // The monument's colour as loaded; nullptr when the scene names none or it cannot be loaded.
    [[nodiscard]] const DataPaint* GetMonumentPaint() const { return mMonumentPaint ? &*mMonumentPaint : nullptr; }

    // The colour as the store knows it: id from the asset name, interface colour from `color`.
    [[nodiscard]] static DataPaint Prepare(const DataPaint& record, std::string_view assetName);

private:
    void LoadPaints();

    std::optional<DataPaint> mMonumentPaint;
};
