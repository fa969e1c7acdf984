#pragma once
// A behaviour that hears the pause message as a script would, recording
// "true" or "false" for each "OnApplicationPause".

#include <string>
#include <vector>

#include "Runtime/GameCode/Behaviour.h"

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

DECLARE_CLASS_ENTRY(PauseListener)
