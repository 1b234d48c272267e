#pragma once

#include "engine/assets/FieldSet.h"
#include "engine/scene/Component.h"
#include "street/IDistanceLine.h"

// Stands in for the multiplier gate until it exists: a gate every updateInterval metres.
class DistanceLineStandIn : public engine::Component, public IDistanceLine {
public:
    float updateInterval = 500.0f;
    int initPositionCalls = 0;

    static void DeclareFields(engine::FieldSet<DistanceLineStandIn>& fields) {
        fields.Add("updateInterval", &DistanceLineStandIn::updateInterval);
    }

    [[nodiscard]] float UpdateInterval() const override { return updateInterval; }
    void InitPosition() override { ++initPositionCalls; }
};
