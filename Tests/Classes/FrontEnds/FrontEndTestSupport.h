#pragma once
// The front-ends' tests run on one engine per process, started with the
// real start-up halves and default global managers, so that pause changes
// reach the engine and its objects. Each test gets the views of a 320 x 480
// point screen (the root view controller over the GL view), the screen
// manager, and a behaviour that records the "OnApplicationPause" it hears.

#include "Tests/Classes/FrontEnds/PauseListener.h"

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
