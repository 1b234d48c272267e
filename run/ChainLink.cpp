/*
 * Lowers both solver iteration counts on its own body at start, if it has one.
 */
#include "run/ChainLink.h"

#include "engine/components/Rigidbody.h"

void ChainLink::Start() {
    engine::Rigidbody* body = GetComponent<engine::Rigidbody>();
    if (body == nullptr) return;
    body->SetSolverIterations(kIterations);
    body->SetSolverVelocityIterations(kIterations);
}
