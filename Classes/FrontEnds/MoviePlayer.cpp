/*
 * Runs one movie over the paused engine and sets the engine running again when it ends.
 * InitAndPlay pauses and queues the start; ActuallyStartTheMovie then makes the controller,
 * listens for the player's end and adds the optional cancel layer. A finished notification, a
 * touch on that layer, Stop, a failed start and the destruction of an unfinished context all end
 * in Finish, which clears what it releases and so can run twice. The playing flag belongs to the
 * process, not to a context.
 */
#include "Classes/FrontEnds/MoviePlayer.h"

#include "Classes/UI/NotificationCenter.h"
#include "Classes/UI/OrientationFunctions.h"
#include "Classes/UI/WindowAndViews.h"
#include "PlatformDependent/Linux/MainRunLoop.h"
#include "Runtime/Misc/PlayerValues.h"
#include "Runtime/Utilities/PlatformClock.h"

const char kPinchGestureRecognizerClass[] = "UIPinchGestureRecognizer";

namespace
{
bool gIsPlaying = false;
// Set by the first Initialize and not cleared again, so it holds for later controllers too.
bool gVideoControllerInitialized = false;
} // namespace

// ---- The controller -------------------------------------------------------------------------------
std::unique_ptr<OvanaVideoViewController> OvanaVideoViewController::Create(const std::string& contentURL)
{
    MediaPlayerKit& kit = GetMediaPlayerKit();
    if (!kit.HasMoviePlayerViewControllerClass())
        return nullptr;
    // Plain new, because the constructor is private and std::make_unique could not reach it.
    return std::unique_ptr<OvanaVideoViewController>(new OvanaVideoViewController(kit.CreateMoviePlayer(contentURL)));
}

void OvanaVideoViewController::Initialize() { gVideoControllerInitialized = true; }

bool OvanaVideoViewController::ShouldAutorotate() const { return ShouldAutorotateForRequest(GetRequestedOrientation()); }

int OvanaVideoViewController::SupportedInterfaceOrientations() const
{
    return SupportedInterfaceOrientationsForRequest(GetRequestedOrientation(), GetEnabledOrientationMask());
}

// The per-orientation answer exists only once Initialize has added it.
bool OvanaVideoViewController::AnswersPerOrientation() const
{
    return gVideoControllerInitialized && SystemAsksPerOrientation();
}

bool OvanaVideoViewController::ShouldAutorotateToInterfaceOrientation(int interfaceOrientation) const
{
    return ShouldAutorotateToInterfaceOrientationForRequest(GetRequestedOrientation(), GetEnabledOrientationMask(),
                                                            interfaceOrientation);
}

void OvanaVideoViewController::DidRotateFromInterfaceOrientation(int)
{
    // The argument is the orientation before the turn, so it is ignored and the controller's
    // present one is converted instead.
    SetPendingOrientation(InterfaceToEngineOrientation(GetInterfaceOrientation()));
}

void OvanaVideoViewController::TouchesBegan(const std::vector<OvanaView*>& touchedViews)
{
    for (OvanaView* view : touchedViews)
    {
        if (view == nullptr)
            continue;
        for (GestureRecognizerRecord& recognizer : view->GetGestureRecognizers())
            if (recognizer.enabled && recognizer.className == kPinchGestureRecognizerClass)
                recognizer.enabled = false;
    }
}

// ---- The cancel layer -------------------------------------------------------------------------------
CancelMovieView::CancelMovieView(const ViewRect& frame, MoviePlayerContext& context, float movieStartTime)
    : OvanaView(frame), m_MoviePlayerContext(&context), m_MovieStartTime(movieStartTime)
{
}

void CancelMovieView::TouchesEnded()
{
    // With a start at 10.0, a touch ending at 10.4 gives 0.4 and is ignored; one at 10.5 gives
    // exactly 0.5 and stops the movie.
    if (m_MoviePlayerContext->Now() - m_MovieStartTime < kMinimumSeconds)
        return;
    // Read out of the view first, since Stop destroys the view and the member with it.
    MoviePlayerContext& context = *m_MoviePlayerContext;
    RemoveFromSuperview();
    // The context releases this view: nothing of it is touched after this.
    context.Stop();
}

// ---- The context -------------------------------------------------------------------------------------
std::shared_ptr<MoviePlayerContext> MoviePlayerContext::InitAndPlay(const std::string& url,
                                                                    const ColorRGBAf& backgroundColor,
                                                                    int movieControlMode, int scalingMode,
                                                                    bool cancelOnTouch, Clock clock)
{
    gIsPlaying = true;
    SetPlayerPauseState(kPlayerPaused);

    std::shared_ptr<MoviePlayerContext> context(new MoviePlayerContext());
    context->m_BackgroundColor = backgroundColor;
    context->m_MovieControlMode = movieControlMode;
    context->m_ScalingMode = scalingMode;
    context->m_CancelOnTouch = cancelOnTouch;
    // Now and the cancel layer call the clock without a null test, so it has to be set before the
    // start is queued.
    context->m_Clock = clock != nullptr ? clock : &GetTimeSinceStartup;
    // The task shares ownership of the context. Once the run loop lets the task go, the caller's
    // pointer keeps the playback alive: dropping the last one ends the movie through the
    // destructor.
    PerformOnMainRunLoop([context, url]() { context->ActuallyStartTheMovie(url); });
    return context;
}

bool MoviePlayerContext::IsPlaying() { return gIsPlaying; }

MoviePlayerContext::~MoviePlayerContext()
{
    // A controller still held means an unfinished playback. A context that has already finished
    // must not call Finish here, or it would resume the engine under another context's movie.
    if (m_MovieController != nullptr)
        Finish();
}

void MoviePlayerContext::ActuallyStartTheMovie(const std::string& url)
{
    OvanaVideoViewController::Initialize();
    m_MovieController = OvanaVideoViewController::Create(url);
    m_MoviePlayer = m_MovieController != nullptr ? m_MovieController->GetMoviePlayer() : nullptr;
    // Covers both failures: no controller at all, and a controller without a player.
    if (m_MoviePlayer == nullptr)
    {
        // Nothing could call stop for a movie never shown: it ends now.
        Finish();
        return;
    }

    m_MoviePlayer->SetBackgroundColor(m_BackgroundColor);
    m_MoviePlayer->SetControlStyle(MoviePlayer::kControlStyleFullscreen);
    m_MoviePlayer->SetControlStyle(m_MovieControlMode);
    m_MoviePlayer->SetScalingMode(m_ScalingMode);

    MoviePlayer* player = m_MoviePlayer;
    // The observer holds a bare this, so it must be removed before the context goes; Finish does
    // that. The object test drops notifications sent for other players.
    auto observer = [this, player](const std::string&, const void* object) {
        if (object == player)
            MoviePlayBackDidFinish();
    };
    m_FinishObserver = AddNotificationObserver(kMoviePlayerPlaybackDidFinishNotification, observer);
    m_ExitFullscreenObserver = AddNotificationObserver(kMoviePlayerDidExitFullscreenNotification, observer);

    if (OvanaViewController* root = GetRootViewController())
        root->PresentMoviePlayerViewController(m_MovieController.get());

    if (m_CancelOnTouch)
    {
        // The layer's start time is taken here and not in InitAndPlay, so waiting for the run loop
        // does not count towards the half second.
        OvanaWindow* window = GetMainWindow();
        m_AuxView.reset(new CancelMovieView(window != nullptr ? window->frame : ViewRect(), *this,
                                            static_cast<float>(m_Clock())));
        if (window != nullptr)
            window->AddSubview(m_AuxView.get());
    }
}

void MoviePlayerContext::Stop() { Finish(); }

void MoviePlayerContext::MoviePlayBackDidFinish() { Finish(); }

void MoviePlayerContext::StopObserving()
{
    RemoveNotificationObserver(m_FinishObserver);
    RemoveNotificationObserver(m_ExitFullscreenObserver);
    m_FinishObserver = 0;
    m_ExitFullscreenObserver = 0;
}

void MoviePlayerContext::Finish()
{
    if (m_AuxView != nullptr)
    {
        // Out of the window before it is freed, as the window was given only a bare pointer.
        m_AuxView->RemoveFromSuperview();
        m_AuxView.reset();
    }
    if (m_MoviePlayer != nullptr)
    {
        m_MoviePlayer->Pause();
        m_MoviePlayer->Stop();
        StopObserving();
    }
    // This points at the controller's player, so it is cleared before the controller frees that
    // player.
    m_MoviePlayer = nullptr;
    m_MovieController.reset();
    SetPlayerPauseState(kPlayerRunning);
    gIsPlaying = false;
}
