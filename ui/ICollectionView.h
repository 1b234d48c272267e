#pragma once

#include <functional>
#include <string>

// The collection album's opener as the dialog manager forwards to it; the album (a view of a higher
// subsystem) implements it beside its ViewHandler.
class ICollectionView {
public:
    using Callback = std::function<void()>;
    virtual ~ICollectionView() = default;
    virtual void Open(int world, const std::string& collectibleId, Callback closeCallback, bool backButton) = 0;
};
