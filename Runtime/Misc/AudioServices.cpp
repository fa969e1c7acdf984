/*
 * Holds the process-wide audio slot; the three free functions are its only way in from outside.
 */
#include "Runtime/Misc/AudioServices.h"

#include "Runtime/Utilities/ServiceSlot.h"

namespace
{
ServiceSlot<AudioServices, NullAudioServices> gAudio;
}

void SetAudioServices(AudioServices* services) { gAudio.Set(services); }
AudioServices& GetAudioServices() { return gAudio.Get(); }
bool IsAudioServicesInstalled() { return gAudio.IsInstalled(); }
