/*
 * Holds the installed media player kit in one slot shared by its setter and getters, and defines
 * the notification names that players post with themselves as the object.
 */
#include "PlatformDependent/Linux/MediaPlayerKit.h"

#include "Runtime/Utilities/ServiceSlot.h"

const char kMoviePlayerPlaybackDidFinishNotification[] = "MPMoviePlayerPlaybackDidFinishNotification";
const char kMoviePlayerDidExitFullscreenNotification[] = "MPMoviePlayerDidExitFullscreenNotification";

namespace
{
ServiceSlot<MediaPlayerKit, NullMediaPlayerKit> gMediaPlayerKit;
}

void SetMediaPlayerKit(MediaPlayerKit* kit) { gMediaPlayerKit.Set(kit); }
MediaPlayerKit& GetMediaPlayerKit() { return gMediaPlayerKit.Get(); }
bool IsMediaPlayerKitInstalled() { return gMediaPlayerKit.IsInstalled(); }
