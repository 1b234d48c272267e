#pragma once

// The start screen as the run flow sees it: the play action and whether it still takes it. The
// start screen implements it; until it exists GameStartStandIn does.
class IGameStart {
public:
    virtual ~IGameStart() = default;
    // The play tap: starts the run. Ignored once taken.
    virtual void OnClick() = 0;
    [[nodiscard]] virtual bool isTakingInput() const = 0;
};
