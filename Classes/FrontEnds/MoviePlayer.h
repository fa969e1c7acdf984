#pragma once
// Full-screen movie playback over the game, the engine paused meanwhile: a
// MoviePlayerContext runs one playback, presenting an OvanaVideoViewController
// (a movie player view controller of the media player kit,
// PlatformDependent/Linux/MediaPlayerKit.h) from the root view controller at
// the run loop's next turn, with an optional CancelMovieView over the window
// that ends the movie on a touch. The script call that would start a
// playback is not bound in this system.
//
// Sections: the controller; the cancel layer; the context.

#include <memory>
#include <string>
#include <vector>

#include "Classes/UI/Views.h"
#include "PlatformDependent/Linux/MediaPlayerKit.h"
#include "Runtime/Math/Color.h"

class MoviePlayerContext;

// ---- The controller -------------------------------------------------------------------------------
// Answers the platform's rotation questions as the splash controller does,
// hands its new orientation to the views after a rotation, and keeps the
// movie from being pinch-zoomed.
class OvanaVideoViewController : public ViewControllerRecord
{
public:
    // Null when the kit has no movie player view controller class; the
    // controller's player may still be missing.
    static std::unique_ptr<OvanaVideoViewController> Create(const std::string& contentURL);
    // Once per process: before system 6.0 the controller answers per orientation.
    static void Initialize();

    MoviePlayer* GetMoviePlayer() const { return m_MoviePlayer.get(); }

    bool ShouldAutorotate() const override;
    int SupportedInterfaceOrientations() const override;
    bool AnswersPerOrientation() const override;
    bool ShouldAutorotateToInterfaceOrientation(int interfaceOrientation) const override;
    // The new interface orientation is the one the views take at their next update.
    void DidRotateFromInterfaceOrientation(int fromInterfaceOrientation) override;
    // Every enabled recognizer of exactly the pinch class on a touched view is disabled.
    void TouchesBegan(const std::vector<OvanaView*>& touchedViews);

private:
    explicit OvanaVideoViewController(std::unique_ptr<MoviePlayer> player) : m_MoviePlayer(std::move(player)) {}
    std::unique_ptr<MoviePlayer> m_MoviePlayer;
};

extern const char kPinchGestureRecognizerClass[];

// ---- The cancel layer -------------------------------------------------------------------------------
// Transparent, over the whole window: a touch that ends at least half a
// second after it was made stops the movie; earlier ones are ignored.
class CancelMovieView : public OvanaView
{
public:
    CancelMovieView(const ViewRect& frame, MoviePlayerContext& context, float movieStartTime);
    // May end the view itself (the context releases it when it stops).
    void TouchesEnded();
    float GetMovieStartTime() const { return m_MovieStartTime; }
    bool HasClearBackground() const { return true; }

    static constexpr double kMinimumSeconds = 0.5;

private:
    MoviePlayerContext* m_MoviePlayerContext;
    float m_MovieStartTime;
};

// ---- The context -------------------------------------------------------------------------------------
class MoviePlayerContext : public std::enable_shared_from_this<MoviePlayerContext>
{
public:
    // Seconds since start-up (the platform clock's; tests give their own).
    using Clock = double (*)();

    // The engine paused (state 2) and the movie marked playing at once; the
    // movie starts at the run loop's next turn. The context lives at least
    // until then.
    static std::shared_ptr<MoviePlayerContext> InitAndPlay(const std::string& url, const ColorRGBAf& backgroundColor,
                                                           int movieControlMode, int scalingMode, bool cancelOnTouch,
                                                           Clock clock = nullptr);
    static bool IsPlaying();
    ~MoviePlayerContext();
    MoviePlayerContext(const MoviePlayerContext&) = delete;
    MoviePlayerContext& operator=(const MoviePlayerContext&) = delete;

    void Stop();
    // The cancel layer and the player go, the controller is released, the
    // engine runs again (state 0) and the movie is no longer playing.
    void Finish();
    // The end of the movie, or its leaving full screen.
    void MoviePlayBackDidFinish();
    void MoviePreloadDidFinish() {}
    // Presents the movie; when its controller or player cannot be made the
    // playback finishes at once, so the engine does not stay paused.
    void ActuallyStartTheMovie(const std::string& url);

    OvanaVideoViewController* GetMovieController() const { return m_MovieController.get(); }
    MoviePlayer* GetMoviePlayer() const { return m_MoviePlayer; }
    CancelMovieView* GetAuxView() const { return m_AuxView.get(); }
    double Now() const { return m_Clock(); }

private:
    MoviePlayerContext() = default;
    void StopObserving();

    MoviePlayer* m_MoviePlayer = nullptr; // the controller's
    std::unique_ptr<OvanaVideoViewController> m_MovieController;
    std::unique_ptr<CancelMovieView> m_AuxView;
    int m_MovieControlMode = 0;
    ColorRGBAf m_BackgroundColor;
    int m_ScalingMode = 0;
    bool m_CancelOnTouch = false;
    int m_FinishObserver = 0;
    int m_ExitFullscreenObserver = 0;
    Clock m_Clock = nullptr;
};
