/*
 * Checks how command-line arguments become a PlayerOptions, and how a refused one is reported. The
 * option tests go through Parse, which builds the argument array and hands it to
 * ParsePlayerOptions; a success is judged by the fields filled in, a refusal by a false result
 * and, in most tests, by the error text. ParseScreenSize is called directly, since it has its own
 * width, height and reason outputs. The usage text is searched for a few phrases only, so the rest
 * of it can change freely.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "PlatformDependent/Linux/PlayerOptions.h"

namespace
{
// Takes the arguments by value so that the program name can be put in front of them. The parser
// thus sees an ordinary argv: {"--frames", "5"} arrives as three entries, with the options
// starting at index 1.
bool Parse(std::vector<const char*> arguments, PlayerOptions& options, std::string& error)
{
    arguments.insert(arguments.begin(), "ovana-player");
    return ParsePlayerOptions(static_cast<int>(arguments.size()), arguments.data(), options, error);
}

TEST(PlayerOptions, ReadsEveryOption)
{
    PlayerOptions options;
    std::string error;
    ASSERT_TRUE(Parse({"--data", "/g/Data", "--frames", "300", "--log", "p.log", "--capture", "shots",
                       "--capture-every", "10", "--gfx", "gles2", "--load-levels", "--real-time", "--input", "presses.txt",
                       "--audio-capture", "sound.wav", "--help"},
                      options, error))
        << error;
    EXPECT_EQ(options.dataFolder, "/g/Data");
    EXPECT_EQ(options.frameCount, 300);
    EXPECT_EQ(options.logFile, "p.log");
    EXPECT_EQ(options.frameCaptureFolder, "shots");
    EXPECT_EQ(options.captureEvery, 10);
    EXPECT_EQ(options.gfxDevice, "gles2");
    EXPECT_TRUE(options.loadLevels);
    EXPECT_TRUE(options.realTime);
    EXPECT_EQ(options.inputFile, "presses.txt");
    EXPECT_EQ(options.audioCaptureFile, "sound.wav");
    EXPECT_TRUE(options.showHelp);
}

TEST(PlayerOptions, RefusesMalformedCommandLines)
{
    // Each case needs at least one argument, because the failure message below prints
    // arguments[0].
    const std::vector<std::vector<const char*>> cases = {
        {"--unknown"}, {"--frames"}, {"--frames", "ten"}, {"--frames", "-5"}, {"--frames", "3x"}, {"--capture"},
        {"--capture-every", "3x"}, {"--capture-every", "-1"}, {"--captur", "shots"}, {"--gfx"},
        // An option where a value belongs: "--frames" must not become the log's name.
        {"--log", "--frames", "5"}, {"--data", "--help"}, {"--capture", "--frames"}, {"--input"},
        {"--audio-capture"}, {"--audio-capture", "--frames"},
    };
    for (const auto& arguments : cases)
    {
        // Fresh for each case: a message left from the case before would satisfy the check that
        // the error is not empty.
        PlayerOptions options;
        std::string error;
        EXPECT_FALSE(Parse(arguments, options, error)) << arguments[0];
        EXPECT_FALSE(error.empty());
    }
    EXPECT_NE(std::string(PlayerOptionsUsage()).find("--help"), std::string::npos);
    EXPECT_NE(std::string(PlayerOptionsUsage()).find("--audio-capture FILE"), std::string::npos);
}

TEST(PlayerOptions, AnOptionGivenAsAValueIsNamedInTheError)
{
    PlayerOptions options;
    std::string error;
    EXPECT_FALSE(Parse({"--log", "--frames", "5"}, options, error));
    EXPECT_EQ(error, "option '--log' needs a value, got the option '--frames'");
    // The refused value must not be stored either, so a caller that looks at the options after a
    // failure finds no log named "--frames".
    EXPECT_TRUE(options.logFile.empty());
}

TEST(PlayerOptions, UsageSaysWhatMinusOneFramesDoes)
{
    EXPECT_NE(std::string(PlayerOptionsUsage()).find("-1 (the default) runs until the game quits"), std::string::npos);
}
} // namespace

namespace
{
TEST(PlayerOptions, ReadsTheShellsStandInsAndRefusesBadOnesByName)
{
    PlayerOptions options;
    std::string error;
    ASSERT_TRUE(Parse({"--machine", "iPad2,5", "--system-version", "3.1.3", "--content-scale", "2", "--game-service",
                       "local"},
                      options, error))
        << error;
    EXPECT_EQ(options.gameService, "local");
    EXPECT_EQ(options.machine, "iPad2,5");
    EXPECT_EQ(options.systemVersion, "3.1.3");
    EXPECT_EQ(options.contentScale, "2");
    // Exact comparison of doubles is intended: the parsed text must give the same double as the
    // literal, so "1e-3" has to equal 0.001 to the last bit.
    for (const auto& frame : {std::make_pair("0.02", 0.02), std::make_pair("1", 1.0), std::make_pair("1e-3", 0.001)})
    {
        PlayerOptions timed;
        ASSERT_TRUE(Parse({"--frame-time", frame.first}, timed, error)) << error;
        EXPECT_EQ(timed.frameSeconds, frame.second) << frame.first;
    }

    struct Case
    {
        const char* option;
        const char* value;
    };
    // The values sit close to what is accepted. A frame time of 1 passes above while 0 and 1.5 are
    // refused here, "local" passes while "Local" does not, and trailing text as in "2x" or "0.02s"
    // spoils an otherwise good number.
    const Case refused[] = {
        {"--machine", "iPad 2"},        {"--machine", "a;rm"},           {"--system-version", "1..2"},
        {"--system-version", ".5"},     {"--system-version", "6.0-beta"}, {"--content-scale", "0"},
        {"--content-scale", "-1"},      {"--content-scale", "nan"},      {"--content-scale", "9"},
        {"--content-scale", "2x"},      {"--game-service", "remote"},   {"--game-service", "Local"},
        {"--screen", "320"},              {"--screen", "0x480"},
        {"--frame-time", "0"},          {"--frame-time", "-0.02"},       {"--frame-time", "1.5"},
        {"--frame-time", "nan"},        {"--frame-time", "inf"},         {"--frame-time", "0.02s"},
    };
    for (const Case& c : refused)
    {
        PlayerOptions bad;
        EXPECT_FALSE(Parse({c.option, c.value}, bad, error)) << c.option << " " << c.value;
        // rfind with position 0 matches only at the start, so this tests a prefix such as "option
        // '--screen' refuses '320': " and leaves the reason after it open. As the prefix names
        // both option and value, a message left in the shared error by an earlier case cannot
        // pass.
        EXPECT_EQ(error.rfind(std::string("option '") + c.option + "' refuses '" + c.value + "': ", 0), 0u) << error;
    }
}

TEST(PlayerOptions, ScreenSizes)
{
    // The limits are tested from both sides: 1 and 8192 are accepted, 0 and 8193 refused. In the
    // refused rows width and height are fillers that are never compared.
    const struct
    {
        const char* text;
        bool ok;
        int width, height;
    } cases[] = {
        {"320x480", true, 320, 480}, {"480x320", true, 480, 320}, {"1x8192", true, 1, 8192},
        {"0x480", false, 0, 0},      {"320x", false, 0, 0},       {"x480", false, 0, 0},
        {"320*480", false, 0, 0},    {"-320x480", false, 0, 0},   {"320x480x2", false, 0, 0},
        {"8193x10", false, 0, 0},    {"", false, 0, 0},           {"320 x480", false, 0, 0},
    };
    for (const auto& c : cases)
    {
        int width = 0, height = 0;
        std::string reason;
        EXPECT_EQ(ParseScreenSize(c.text, width, height, reason), c.ok) << c.text;
        if (c.ok)
        {
            EXPECT_EQ(width, c.width) << c.text;
            EXPECT_EQ(height, c.height) << c.text;
        }
        else
        {
            EXPECT_FALSE(reason.empty()) << c.text;
        }
    }
}

} // namespace

// With no arguments at all the parse succeeds and jobWorkers stays -1, which tells "not given"
// apart from an explicit 0.
TEST(PlayerOptions, JobWorkersFromNoneTo128)
{
    std::string error;
    PlayerOptions automatic;
    ASSERT_TRUE(Parse({}, automatic, error)) << error;
    EXPECT_EQ(automatic.jobWorkers, -1);
    for (const auto& c : {std::make_pair("0", 0), std::make_pair("8", 8), std::make_pair("128", 128)})
    {
        PlayerOptions options;
        ASSERT_TRUE(Parse({"--job-workers", c.first}, options, error)) << error;
        EXPECT_EQ(options.jobWorkers, c.second) << c.first;
    }
    // One past the upper limit, a negative number, a word and a fraction.
    for (const char* refused : {"129", "-2", "many", "4.5"})
    {
        PlayerOptions options;
        EXPECT_FALSE(Parse({"--job-workers", refused}, options, error)) << refused;
        // The option's name must begin right after "option '", at position 8. A missing name gives
        // npos and fails as well.
        EXPECT_EQ(error.find("--job-workers"), std::string("option '").size()) << error;
    }
}
