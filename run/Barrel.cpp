/*
 * Disables the rolling component, if the barrel has one, once its models are swapped.
 */
#include "run/Barrel.h"

#include "run/CylinderRotation.h"

void Barrel::OnModelsSwapped() {
    if (auto* rolling = GetComponent<CylinderRotation>()) rolling->SetEnabled(false);
}
