#pragma once

// A screen the player can close: a full-screen view or a dialog. DialogStack routes the back key
// to the topmost one.
class IWindow {
public:
    virtual ~IWindow() = default;
    // The back key was pressed while this window is the topmost one.
    virtual void OnBackButton() = 0;
    // A close request from a close button or a click on the dim layer.
    virtual void OnClose() = 0;
    // True: the back key does nothing while this window is topmost.
    [[nodiscard]] virtual bool IgnoreBackButton() = 0;
};
