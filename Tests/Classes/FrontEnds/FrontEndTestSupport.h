#pragma once
// The front-ends' tests run on one engine per process, started with the
// real start-up halves and default global managers, so that pause changes
// reach the engine and its objects. Each test gets the views of a 320 x 480
// point screen (the root view controller over the GL view), the screen
// manager, and a behaviour that records the "OnApplicationPause" it hears.

#include <string>
#include <vector>

#include "Runtime/GameCode/Behaviour.h"

// A behaviour that hears the pause message as a script would: "true" or "false".
class PauseListener : public Behaviour
{
    DECLARE_OBJECT_CLASS(PauseListener, kFirstTestClassID + 0, Behaviour)
public:
    PauseListener(MemoryLabel label, ObjectCreationMode mode) : Behaviour(label, mode) {}
    ~PauseListener() override {}
    void AddToManager() override {}
    void RemoveFromManager() override {}
    void OnApplicationPause(bool paused) { heard.push_back(paused ? "true" : "false"); }
    static void InitializeClass();

    std::vector<std::string> heard;
};

class GameObject;

class FrontEndFixture
{
public:
    FrontEndFixture();
    ~FrontEndFixture();
    FrontEndFixture(const FrontEndFixture&) = delete;
    FrontEndFixture& operator=(const FrontEndFixture&) = delete;

    PauseListener& listener() { return *m_Listener; }

private:
    GameObject* m_GameObject = nullptr;
    PauseListener* m_Listener = nullptr;
};
