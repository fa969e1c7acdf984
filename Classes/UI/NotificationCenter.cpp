/*
 * Keeps registrations in one list whose order is the calling order; a post walks a snapshot and
 * calls those whose name matches exactly.
 */
#include "Classes/UI/NotificationCenter.h"

#include <vector>

namespace
{
struct Registration
{
    int handle;
    std::string name;
    NotificationObserver observer;
};
std::vector<Registration> gObservers;
int gNextHandle = 1;
} // namespace

int AddNotificationObserver(const std::string& name, NotificationObserver observer)
{
    gObservers.push_back({gNextHandle, name, std::move(observer)});
    return gNextHandle++;
}

void RemoveNotificationObserver(int handle)
{
    for (auto it = gObservers.begin(); it != gObservers.end(); ++it)
        if (it->handle == handle)
        {
            gObservers.erase(it);
            return;
        }
}

void PostNotification(const std::string& name, const void* object)
{
    // A copy: an observer may add or remove observers while it is told.
    const std::vector<Registration> observers = gObservers;
    // Changes made by an observer count from the next post: one added now is not called in this
    // pass, and one removed before its turn still is.
    for (const Registration& registration : observers)
        if (registration.name == name)
            registration.observer(name, object);
}
