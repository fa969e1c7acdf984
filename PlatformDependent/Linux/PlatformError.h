#pragma once
// An error as the platform's frameworks hand one to a delegate: its domain
// and code, and the localized texts it may carry (a framework may leave
// either out).

#include <optional>
#include <string>

struct PlatformError
{
    std::string domain;
    int code = 0;
    std::optional<std::string> localizedDescription;
    std::optional<std::string> localizedFailureReason;
};
