#pragma once
// The Linux player's command line: where the "Data" folder is, how many frames
// to run, where the log and the captured frames go, which graphics device,
// which scripted input to play.

#include <string>

struct PlayerOptions
{
    std::string dataFolder;      // empty: the "Data" folder beside the executable
    int frameCount = -1;         // frames to run before quitting; -1 runs until a quit
    std::string logFile;         // empty: the console is standard output
    std::string frameCaptureFolder; // empty: no frames written
    int captureEvery = 0;        // write every n-th frame into the capture folder (0: last only)
    bool captureFirst = false;   // write the first frame too
    std::string gfxDevice;       // the graphics device to make; empty: the player settings' choice
    bool loadLevels = false;     // after the first level, load every further level in order
    bool realTime = false;       // pace frames at the target frame rate instead of as fast as possible
    std::string inputFile;       // empty: no scripted input (ScriptedInputFile.h)
    int stallSeconds = 30;       // with a frame count: a frame this long ends the run (FrameWatchdog.h)
    std::string machine;         // empty: uname's machine (SystemInformation.h)
    std::string systemVersion;   // empty: "6.0"
    std::string contentScale;    // empty: 1
    std::string gameService;     // empty: no game services; "local": the local kit (LocalGameServicesKit.h)
    std::string screen;          // empty: the player settings' default size
    int screenWidth = 0;         // --screen WxH in points; 0: the player settings' default size
    int screenHeight = 0;
    bool headless = false;       // no window even when a display is set
    std::string frameTime;       // empty: frames as long as they take
    std::string audioCaptureFile; // --audio-capture FILE: the sound as a WAV (AudioCapture.h); empty: the device
    double frameSeconds = 0.0;   // --frame-time S: every frame S seconds long (FrameStepClock.h); 0: real time
    int jobWorkers = -1;         // --job-workers N: the job scheduler's workers; -1: one fewer than the cores
    bool showHelp = false;
};

enum : int { kMaxPlayerJobWorkers = 128 };

// Parses argv. On a malformed command line returns false and fills error.
bool ParsePlayerOptions(int argc, const char* const* argv, PlayerOptions& options, std::string& error);
const char* PlayerOptionsUsage();
// "WxH" in points, each 1 to 8192; false with the reason otherwise.
bool ParseScreenSize(const std::string& text, int& width, int& height, std::string& reason);
