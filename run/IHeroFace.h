#pragma once

// The mouth pictures of a face, in the order of the mouth atlas: two columns, three rows.
enum class HeroMouthState { Happy = 0, Sad = 1, OpenSmall = 2, OpenBig = 3, Shout = 4, Grin = 5 };

// The face of a hero head as the runner's presentation drives it. The meta layer's face implements it.
class IHeroFace {
public:
    virtual ~IHeroFace() = default;
    virtual void SetMouth(HeroMouthState state) = 0;
    // The knocked-out look: eyes rolling, no blinking.
    virtual void SetEyesRolling() = 0;
    // Eyes open, blinking again.
    virtual void SetEyesNormal() = 0;
};
