#pragma once
// UserAuthorizationManager: which guarded capabilities (bits of a mode mask)
// the user granted, the pending request, and the operation the requesting
// script waits on. Modes 1 and 2 are granted from the start. Main thread only.

#include <cstdint>

#include "Runtime/Misc/AsyncOperation.h"

class MonoBehaviour;
class Object;

class UserAuthorizationManager
{
public:
    enum : std::uint32_t { kInitiallyAuthorized = 3 };

    // Done once the request has been answered.
    class UserAuthorizationManagerOperation : public AsyncOperation
    {
    public:
        explicit UserAuthorizationManagerOperation(const UserAuthorizationManager& manager) : m_Manager(manager) {}
        bool IsDone() override { return m_Manager.GetAuthorizationRequest() == 0; }
        float GetProgress() override { return 0.0f; }

    private:
        const UserAuthorizationManager& m_Manager;
    };

    // Done from the start: for requests that need no answer or cannot be made.
    class UserAuthorizationManagerErrorOperation : public AsyncOperation
    {
    public:
        bool IsDone() override { return true; }
        float GetProgress() override { return 0.0f; }
    };

    UserAuthorizationManager();
    ~UserAuthorizationManager();
    UserAuthorizationManager(const UserAuthorizationManager&) = delete;
    UserAuthorizationManager& operator=(const UserAuthorizationManager&) = delete;

    // The caller owns one reference to the result.
    AsyncOperation* RequestUserAuthorization(std::uint32_t mode);
    // remember has no effect.
    void ReplyToUserAuthorizationRequest(bool reply, bool remember = false);
    bool HasUserAuthorization(std::uint32_t mode) const { return (m_Authorized & mode) == mode; }
    std::uint32_t GetAuthorizationRequest() const { return m_Requested; }
    // Called for every GUI event: makes the hidden dialog while a request is
    // pending (its script component is returned) and removes it afterwards.
    Object* GetAuthorizationDialog();

    // Back to the program-start state (tests).
    void Reset();

private:
    std::uint32_t m_Authorized;
    std::uint32_t m_Requested;
    UserAuthorizationManagerOperation* m_Operation;
    std::int32_t m_Dialog;
};

UserAuthorizationManager& GetUserAuthorizationManager();
