#pragma once
// A kit system double: the kit's own system behind it, every start-up call
// recorded, one call failing on demand, and the driver's answers set by the
// test. The manager makes it through SetAudioKitSystemCreator.

#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/Audio/Kit/AudioKit.h"

struct KitDoubleSettings
{
    // The call that fails ("System_Create", "getNumDrivers", ...), or empty.
    std::string failCall;
    AudioKit::Result failResult = AudioKit::kErrOutputInit;
    // -1: the kit's own answer.
    int drivers = -1;
    AudioKit::SpeakerMode controlPanelMode = AudioKit::kSpeakerStereo;
    // 0: the kit's own answers.
    int outputChannels = 0;
    int maxInputChannels = 0;
    int sampleRate = 0;
    // How often the software format was asked for.
    int softwareFormatQueries = 0;
    // The DSP clock the system starts from.
    uint64_t clockStart = 0;
    std::vector<std::string> calls;
    // What the last createSound was handed: its mode, its info block's size
    // and, with the unicode bit, its UTF-16 path.
    uint32_t lastMode = 0;
    int lastInfoSize = 0;
    std::u16string lastPath;
    // The listener attributes last set: position, velocity, forward, up.
    AudioKit::Vector listener[4];
};

// The settings the next system is made with, and what every system records.
KitDoubleSettings& KitDouble();
void ResetKitDouble();
AudioKit::Result CreateKitDouble(AudioKit::System** system);
int CountKitCalls(const std::string& call);
