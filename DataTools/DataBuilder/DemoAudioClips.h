#pragma once
// The demo's audio clips: one second of a 440 Hz mono sine at 44100 Hz in
// every encoding the kit decodes, and one second of a 660 Hz sine as a 3D
// 16-bit WAV for the first level's tone, in the shared assets.

#include <string>

class DemoDataBuild;

struct DemoAudioClipRow
{
    const char* name;
    int type;  // the kit's sound type ("m_Type")
};

extern const DemoAudioClipRow kDemoAudioClips[];
extern const int kDemoAudioClipCount;

void AddDemoAudioClips(DemoDataBuild& build, const std::string& fileName);
