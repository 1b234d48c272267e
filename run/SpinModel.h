#pragma once

namespace engine {
class Component;
class GameObject;
}

// Turns a pickup's model 360 degrees about its local up axis every secondsPerTurn, for as long as
// the model exists: the endless tween is tied to the model's life, so a released pickup frees its
// tween slot. Nothing happens without a model, a tween manager or a positive period.
void SpinModel(engine::Component& owner, engine::GameObject* model, float secondsPerTurn);
