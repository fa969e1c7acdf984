#pragma once
// MediaPlayerKit: the platform's media player framework as the full-screen
// movie (Classes/FrontEnds/MoviePlayer.h) calls it: whether it has a movie
// player view controller at all, and the movie player such a controller
// plays a content URL with. A player announces the end of its movie and its
// leaving full screen on the shell's notification centre, with itself as the
// object.
//
// Linux has no media player: the NullMediaPlayerKit has no controller class
// and makes no player, so no movie controller can be made.
//
// Sections: the player; the interface; the absent kit; the installer.

#include <memory>
#include <string>

#include "Runtime/Math/Color.h"

// The notifications a player posts, with the player as the object.
extern const char kMoviePlayerPlaybackDidFinishNotification[];
extern const char kMoviePlayerDidExitFullscreenNotification[];

// ---- The player --------------------------------------------------------------------------------------
class MoviePlayer
{
public:
    // The platform's control styles; 1 is the full-screen one.
    enum : int { kControlStyleFullscreen = 1 };

    virtual ~MoviePlayer() = default;
    // The colour of the view behind the movie.
    virtual void SetBackgroundColor(const ColorRGBAf& color) = 0;
    virtual void SetControlStyle(int style) = 0;
    virtual void SetScalingMode(int mode) = 0;
    virtual void Pause() = 0;
    virtual void Stop() = 0;
};

// ---- The interface ------------------------------------------------------------------------------------
class MediaPlayerKit
{
public:
    virtual ~MediaPlayerKit() = default;
    // False when the framework has no movie player view controller class.
    virtual bool HasMoviePlayerViewControllerClass() = 0;
    // The player of a controller made with the content URL; null when none can be made.
    virtual std::unique_ptr<MoviePlayer> CreateMoviePlayer(const std::string& contentURL) = 0;
};

// ---- The absent kit -------------------------------------------------------------------------------------
class NullMediaPlayerKit : public MediaPlayerKit
{
public:
    bool HasMoviePlayerViewControllerClass() override { return false; }
    std::unique_ptr<MoviePlayer> CreateMoviePlayer(const std::string&) override { return nullptr; }
};

// ---- The installer ----------------------------------------------------------------------------------------
// The caller keeps ownership; null puts the NullMediaPlayerKit back.
void SetMediaPlayerKit(MediaPlayerKit* kit);
MediaPlayerKit& GetMediaPlayerKit();
bool IsMediaPlayerKitInstalled();
