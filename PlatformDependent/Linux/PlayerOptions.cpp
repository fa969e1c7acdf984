/*
 * Turns the command line into a PlayerOptions by looking each argument up in one table that ties
 * an option's name to the member it fills. Values are stored while the line is read; a second pass
 * then checks those with a narrower format or range, and parses the screen size and frame time out
 * of their stored texts. The first problem ends the parse with a message about the option, and
 * members set before it keep their new values. The usage text is written apart from the table, so
 * a new option has to be added to both.
 */
#include "PlatformDependent/Linux/PlayerOptions.h"

#include <cstdlib>
#include <cstring>

#include "PlatformDependent/Linux/FrameStepClock.h"
#include "PlatformDependent/Linux/SystemInformation.h"

namespace
{
// Accepts a whole decimal number from -1 to 1000000000 and leaves out alone on failure, so a
// refused value never replaces a default. The lower bound admits the -1 that frameCount and
// jobWorkers use as their default.
bool ParseInt(const char* text, int& out)
{
    // Without this test an empty text would pass as 0, because strtol would stop at once on the
    // terminator that the check below looks for.
    if (text == nullptr || *text == '\0')
        return false;
    char* end = nullptr;
    long value = std::strtol(text, &end, 10);
    // Anything left after the digits refuses the text: "12x" stops at the x. A number too large
    // for long comes back as the largest long, which the upper bound refuses, and what passes fits
    // an int.
    if (*end != '\0' || value < -1 || value > 1000000000L)
        return false;
    out = static_cast<int>(value);
    return true;
}

// One side of a "WxH" size, digits only, so signs and blanks are refused. out may be written even
// when the result is false: "9000" stores 9000 and then fails the range.
bool ParseScreenSide(const std::string& text, int& out)
{
    // At most four characters keeps atoi far from overflow and still covers 8192. Leading zeros
    // count toward the four, so "0640" gives 640 and "00640" is refused.
    if (text.empty() || text.size() > 4 || text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    out = std::atoi(text.c_str());
    return out >= 1 && out <= 8192;
}

enum class OptionKind { Text, Integer, Flag };

// One row of the option table. Just the member pointer that matches kind is set and the other two
// are null; the parser picks the pointer by kind without a null test, so a row whose kind and
// pointer disagree would break it.
struct OptionRecord
{
    const char* name;
    OptionKind kind;
    std::string PlayerOptions::*text;
    int PlayerOptions::*integer;
    bool PlayerOptions::*flag;
};

// Names are compared whole, so the order of the rows does not matter as long as no name appears
// twice. "--capture" and "--capture-every" do not clash, and "--frames=5" matches no row.
const OptionRecord kOptions[] = {
    {"--data", OptionKind::Text, &PlayerOptions::dataFolder, nullptr, nullptr},
    {"--frames", OptionKind::Integer, nullptr, &PlayerOptions::frameCount, nullptr},
    {"--log", OptionKind::Text, &PlayerOptions::logFile, nullptr, nullptr},
    {"--capture", OptionKind::Text, &PlayerOptions::frameCaptureFolder, nullptr, nullptr},
    {"--capture-every", OptionKind::Integer, nullptr, &PlayerOptions::captureEvery, nullptr},
    {"--capture-first", OptionKind::Flag, nullptr, nullptr, &PlayerOptions::captureFirst},
    {"--gfx", OptionKind::Text, &PlayerOptions::gfxDevice, nullptr, nullptr},
    {"--load-levels", OptionKind::Flag, nullptr, nullptr, &PlayerOptions::loadLevels},
    {"--real-time", OptionKind::Flag, nullptr, nullptr, &PlayerOptions::realTime},
    {"--input", OptionKind::Text, &PlayerOptions::inputFile, nullptr, nullptr},
    {"--stall-seconds", OptionKind::Integer, nullptr, &PlayerOptions::stallSeconds, nullptr},
    {"--machine", OptionKind::Text, &PlayerOptions::machine, nullptr, nullptr},
    {"--system-version", OptionKind::Text, &PlayerOptions::systemVersion, nullptr, nullptr},
    {"--content-scale", OptionKind::Text, &PlayerOptions::contentScale, nullptr, nullptr},
    {"--game-service", OptionKind::Text, &PlayerOptions::gameService, nullptr, nullptr},
    {"--screen", OptionKind::Text, &PlayerOptions::screen, nullptr, nullptr},
    {"--headless", OptionKind::Flag, nullptr, nullptr, &PlayerOptions::headless},
    {"--frame-time", OptionKind::Text, &PlayerOptions::frameTime, nullptr, nullptr},
    {"--job-workers", OptionKind::Integer, nullptr, &PlayerOptions::jobWorkers, nullptr},
    {"--audio-capture", OptionKind::Text, &PlayerOptions::audioCaptureFile, nullptr, nullptr},
    {"--help", OptionKind::Flag, nullptr, nullptr, &PlayerOptions::showHelp},
};
} // namespace

// A single string literal, so the caller has nothing to free. The defaults and limits it quotes
// are plain text: changing a default in PlayerOptions or kMaxPlayerJobWorkers means changing them
// here as well.
const char* PlayerOptionsUsage()
{
    return "Usage: ovana-player [options]\n"
           "  --data DIR           the \"Data\" folder to play (default: Data beside the executable)\n"
           "  --frames N           quit after N frames; -1 (the default) runs until the game quits\n"
           "  --log FILE           write the engine's log to FILE instead of standard output\n"
           "  --capture DIR        write rendered frames as PNG files into DIR\n"
           "  --capture-every N    with --capture, write every N-th frame (default: the last one)\n"
           "  --capture-first      with --capture, write the first frame too (the first level's)\n"
           "  --gfx NAME           the graphics device: gles2 (OpenGL ES 2.0) or gles1 (OpenGL ES 1.1);\n"
           "                       without it the API the player settings' \"targetGlesGraphics\" allows\n"
           "  --load-levels        after the first level, load each further level in turn, asynchronously;\n"
           "                       the run goes on past --frames until the queued loads have finished\n"
           "  --real-time          pace frames at the target frame rate (default: as fast as possible)\n"
           "  --stall-seconds N    with --frames, end the run with exit status 3 and the stuck call's\n"
           "                       stacks when a frame has not finished within N seconds (default 30)\n"
           "  --input FILE         play the scripted input in FILE, one step a line, each before the\n"
           "                       loop of its frame (frames count from 1 and never go back):\n"
           "                         <frame> mouse-down <x> <y>   finger 0 touches x, y (view points from the\n"
           "                                                      top left)\n"
           "                         <frame> mouse-up <x> <y>     finger 0 lifts there\n"
           "                         <frame> touch PHASE F <x> <y> finger F (0 to 15) began, moved, stationary,\n"
           "                                                      ended or canceled at x, y\n"
           "                         <frame> keyboard-text <text> the on-screen keyboard's text (UTF-8)\n"
           "                         <frame> keyboard-done        the on-screen keyboard is done\n"
           "                         <frame> keyboard-cancel      the on-screen keyboard is canceled\n"
           "                       blank lines and lines starting with '#' are skipped; a damaged file\n"
           "                       (or one over 1 MiB) ends the player with 1 before it starts\n"
           "                         <frame> resign-active | become-active | enter-background |\n"
           "                                 enter-foreground | memory-warning | terminate\n"
           "                                                      the application's life-cycle callbacks\n"
           "                         <frame> send-message <object> <method> [i:N|f:X|s:TEXT]\n"
           "                                                      queue a message to a script (%XX in names)\n"
           "                         <frame> device-orientation N turn the device: 1 portrait, 2 upside\n"
           "                                                      down, 3 landscape left, 4 landscape right\n"
           "                         <frame> key-down CODE | key-up CODE\n"
           "                                                      press or release the key of that KeyCode\n"
           "                                                      number (0 to 569; 32 space, 308 left Alt)\n"
           "  --machine NAME       the device's model identifier (default: the machine uname names)\n"
           "  --system-version V   the system version the shell reports (default: 6.0)\n"
           "  --content-scale S    the screen's scale, above 0 and at most 8 (default: 1)\n"
           "  --game-service KIT   the game services: local (one local player, scores and achievements\n"
           "                       kept for the run); without it the system has none\n"
           "  --screen WxH         the main screen's size in points, either order (default: the\n"
           "                       player settings' default width and height); portrait until turned\n"
           "  --headless           draw into no window, also when DISPLAY is set\n"
           "  --frame-time S       every frame lasts S seconds (above 0, at most 1) on the engine's\n"
           "                       clock, however long it takes (default: the real clock)\n"
           "  --job-workers N      run the engine's jobs on N worker threads, 0 to 128; 0 runs every\n"
           "                       job on the main thread (default: one fewer than the usable cores)\n"
           "  --audio-capture FILE play the sound into FILE (16-bit stereo 44.1 kHz WAV), each frame's\n"
           "                       time after its audio step, instead of the sound device\n"
           "  --help               print this text\n";
}

// Options that are not on the line keep what the caller's options already held, and an option
// given twice keeps its last value. "--help" only sets its flag; the rest of the line is still
// parsed and can still fail.
bool ParsePlayerOptions(int argc, const char* const* argv, PlayerOptions& options, std::string& error)
{
    // Starts at 1 because argv[0] is the program's own name.
    for (int i = 1; i < argc; ++i)
    {
        const char* arg = argv[i];
        const OptionRecord* option = nullptr;
        for (const OptionRecord& candidate : kOptions)
            if (std::strcmp(candidate.name, arg) == 0)
                option = &candidate;
        if (option == nullptr)
        {
            error = std::string("unknown option '") + arg + "'";
            return false;
        }
        // A flag takes no value and can only be turned on, so the next argument is read as an
        // option again.
        if (option->kind == OptionKind::Flag)
        {
            options.*(option->flag) = true;
            continue;
        }
        if (i + 1 >= argc)
        {
            error = std::string("option '") + arg + "' needs a value";
            return false;
        }
        // Advancing i here uses the value up, so the loop does not take it for an option. A single
        // dash passes the test below, which is what lets "--frames -1" through.
        const char* value = argv[++i];
        // "--log --frames 5" would otherwise log into a file named "--frames"
        // and run without the frame limit that was asked for.
        if (std::strncmp(value, "--", 2) == 0)
        {
            error = std::string("option '") + arg + "' needs a value, got the option '" + value + "'";
            return false;
        }
        // The row's kind decides which member pointer is followed. Assigning to the string copies
        // the text, so the options do not depend on argv afterwards.
        if (option->kind == OptionKind::Text)
            options.*(option->text) = value;
        else if (!ParseInt(value, options.*(option->integer)))
        {
            error = std::string("option '") + arg + "' needs a whole number, got '" + value + "'";
            return false;
        }
    }
    // These checks wait until the whole line is read, so they see just the last value of a
    // repeated option: "--screen 0x0 --screen 640x480" is accepted. An empty text counts as not
    // given and skips its check.
    std::string reason;
    // Only receives the parsed content scale and is then dropped: the options carry the scale on
    // as text.
    float scale = 1.0f;
    if (!options.machine.empty() && !IsValidMachineName(options.machine, reason))
    {
        error = "option '--machine' refuses '" + options.machine + "': " + reason;
        return false;
    }
    if (!options.systemVersion.empty() && !IsValidSystemVersion(options.systemVersion, reason))
    {
        error = "option '--system-version' refuses '" + options.systemVersion + "': " + reason;
        return false;
    }
    if (!options.gameService.empty() && options.gameService != "local")
    {
        error = "option '--game-service' refuses '" + options.gameService + "': the one kit is 'local'";
        return false;
    }
    if (!options.contentScale.empty() && !ParseContentScale(options.contentScale, scale, reason))
    {
        error = "option '--content-scale' refuses '" + options.contentScale + "': " + reason;
        return false;
    }
    // The sides go straight into the options, next to the text they came from. Without the option
    // they stay 0, which stands for the player settings' default size.
    if (!options.screen.empty() && !ParseScreenSize(options.screen, options.screenWidth, options.screenHeight, reason))
    {
        error = "option '--screen' refuses '" + options.screen + "': " + reason;
        return false;
    }
    // This check hands its reason back as a C string, unlike the ones above, so it needs a
    // variable of its own.
    const char* frameTimeReason = nullptr;
    if (!options.frameTime.empty() && !ParseFrameTime(options.frameTime.c_str(), options.frameSeconds, frameTimeReason))
    {
        error = "option '--frame-time' refuses '" + options.frameTime + "': " + frameTimeReason;
        return false;
    }
    // -1 has to pass, since it is the default when the option is not given. ParseInt alone would
    // let 200 through; the upper limit stops it here.
    if (options.jobWorkers < -1 || options.jobWorkers > kMaxPlayerJobWorkers)
    {
        error = "option '--job-workers' needs a whole number from 0 to 128";
        return false;
    }
    // ParseInt admits -1 for every integer option, so "--capture-every -1" is caught here. 0 stays
    // valid and means the last frame only.
    if (options.captureEvery < 0)
    {
        error = "option '--capture-every' needs a whole number of at least 0";
        return false;
    }
    return true;
}

// Splits at the first 'x': "640x480" is cut at index 3 into "640" and "480". A second 'x' lands in
// the height's text and is refused as a non-digit or for its length. The width is stored before
// the height is looked at, so both outputs count only when the result is true.
bool ParseScreenSize(const std::string& text, int& width, int& height, std::string& reason)
{
    const size_t x = text.find('x');
    // The npos test has to come first: x + 1 would wrap to 0 and the whole text would be read as
    // the height. For "640x" the second substr starts at the end, which is allowed, and its empty
    // text is refused.
    if (x == std::string::npos || !ParseScreenSide(text.substr(0, x), width) ||
        !ParseScreenSide(text.substr(x + 1), height))
    {
        reason = "it is not WIDTHxHEIGHT in points, each from 1 to 8192";
        return false;
    }
    return true;
}
