#pragma once

#include "core/Singleton.h"

// Local notifications as the interface uses them until their service lands: no permission request
// is ever due, the player's answer is stored under "noauth", and quitting has nothing to schedule.
class LocalNotificationService : public Singleton<LocalNotificationService> {
public:
    static constexpr const char* kAuthorizationKey = "noauth";
    static void DeclareFields(engine::FieldSet<LocalNotificationService>&) {}

    [[nodiscard]] bool GetShouldRequestAuthorization() const { return false; }
    void ShowNotificationAuthorization() { ++authorizationRequests; }
    // 1 yes, 2 no; stored and flushed.
    void SetAuthorizationSetting(int setting);
    void ApplicationQuit() {}

    int authorizationRequests = 0;
};
