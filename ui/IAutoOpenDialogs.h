#pragma once

// The dialogs that open by themselves (daily bonus, tasks...), as the dialog manager asks about
// them. Their manager implements it, found in the world by type.
class IAutoOpenDialogs {
public:
    virtual ~IAutoOpenDialogs() = default;
    [[nodiscard]] virtual bool isViewActive() const = 0;
};
