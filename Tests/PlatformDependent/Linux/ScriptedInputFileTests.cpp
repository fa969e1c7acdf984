// The scripted input file: every step read with its frame, position or text;
// damaged lines refused with their line number and nothing played; the file
// refused when missing, unreadable or too large.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "PlatformDependent/Linux/ScriptedInputFile.h"
#include "Tests/TestSupport/TemporaryFolder.h"

namespace
{
TEST(ScriptedInputFile, ReadsEveryStepInFileOrderSkippingBlankAndCommentLines)
{
    // Nine lines give six steps: the blank line and both comment lines, one of them indented,
    // yield none. The second step mixes leading blanks, a tab, a double space, a trailing space
    // and a carriage return, all of which the parser must absorb. The last line has no newline and
    // must still be read.
    const std::string contents = "# a press on the field, then typing\n"
                                 "\n"
                                 "2 mouse-down 60.5 122\n"
                                 "  3\tmouse-up  -4 1e2 \r\n"
                                 "3 keyboard-text  Hello, world \n"
                                 "4 keyboard-text\n"
                                 "5 keyboard-text \xC3\xA9t\xC3\xA9\n"
                                 "   # indented comment\n"
                                 "9 keyboard-done";
    std::vector<ScriptedInputStep> steps;
    std::string error;
    ASSERT_TRUE(ParseScriptedInput(contents, steps, error)) << error;
    // Asserted rather than expected, because the indexing below would run past the end of a
    // shorter list.
    ASSERT_EQ(steps.size(), 6u);
    EXPECT_EQ(steps[0].frame, 2);
    EXPECT_EQ(steps[0].kind, ScriptedInputKind::MouseDown);
    EXPECT_EQ(steps[0].x, 60.5f);
    EXPECT_EQ(steps[0].y, 122.0f);
    EXPECT_EQ(steps[1].kind, ScriptedInputKind::MouseUp);
    EXPECT_EQ(steps[1].x, -4.0f);
    // Exponent notation is accepted: 1e2 reads as 100.
    EXPECT_EQ(steps[1].y, 100.0f);
    // The text is the rest of the line after one space, spaces kept.
    EXPECT_EQ(steps[2].kind, ScriptedInputKind::KeyboardText);
    // The line has two spaces after the step's name. The first is the separator, the second
    // belongs to the text, and so does the trailing space, unlike the blanks around a position.
    EXPECT_EQ(steps[2].text, " Hello, world ");
    // A text step with nothing after its name is valid and carries an empty string.
    EXPECT_EQ(steps[3].text, "");
    EXPECT_EQ(steps[4].text, "\xC3\xA9t\xC3\xA9");
    EXPECT_EQ(steps[5].frame, 9);
    EXPECT_EQ(steps[5].kind, ScriptedInputKind::KeyboardDone);

    // The list still holds the six steps from above, so this also shows that a successful parse
    // replaces what the caller passed in. Empty contents are a valid script with no steps.
    EXPECT_TRUE(ParseScriptedInput("", steps, error));
    EXPECT_TRUE(steps.empty());
}

TEST(ScriptedInputFile, ReadsTouchStepsWithEveryPhaseFingerAndPosition)
{
    std::vector<ScriptedInputStep> steps;
    std::string error;
    // Fingers 0 and 15 are the two ends of the accepted range; 16 and -1 are refused in the table
    // of damaged lines further down. Two steps may share a frame, as 5 and 7 do here.
    ASSERT_TRUE(ParseScriptedInput("5 touch began 0 100 100\n5 touch moved 15 -2.5 1e2\n6 touch stationary 3 0 0\n"
                                   "7 touch ended 0 1 2\n7 touch canceled 15 3 4\n",
                                   steps, error))
        << error;
    ASSERT_EQ(steps.size(), 5u);
    // A touch keeps its phase in the step's integer field, numbered from 0 in the order began,
    // moved, stationary, ended, canceled. Renumbering the phases would break this array and the
    // logs expected of the played touches.
    const int phases[] = {0, 1, 2, 3, 4};
    const int fingers[] = {0, 15, 3, 0, 15};
    for (size_t i = 0; i < steps.size(); ++i)
    {
        EXPECT_EQ(steps[i].kind, ScriptedInputKind::Touch) << i;
        EXPECT_EQ(steps[i].integer, phases[i]) << i;
        EXPECT_EQ(steps[i].finger, fingers[i]) << i;
    }
    EXPECT_EQ(steps[1].frame, 5);
    EXPECT_EQ(steps[1].x, -2.5f);
    EXPECT_EQ(steps[1].y, 100.0f);
}

TEST(ScriptedInputFile, ReadsKeyStepsAtTheEndsOfTheKeyCodes)
{
    std::vector<ScriptedInputStep> steps;
    std::string error;
    // 0 and 569 are the lowest and highest codes accepted. The key code travels in the same
    // integer field that holds a touch's phase, so the step's kind must be looked at before that
    // field is read.
    ASSERT_TRUE(ParseScriptedInput("2 key-down 32\n3 key-up 32\n3 key-down 0\n4 key-down 569\n", steps, error)) << error;
    ASSERT_EQ(steps.size(), 4u);
    const ScriptedInputKind kinds[] = {ScriptedInputKind::KeyDown, ScriptedInputKind::KeyUp, ScriptedInputKind::KeyDown,
                                       ScriptedInputKind::KeyDown};
    const int codes[] = {32, 32, 0, 569};
    for (size_t i = 0; i < steps.size(); ++i)
    {
        EXPECT_EQ(steps[i].kind, kinds[i]) << i;
        EXPECT_EQ(steps[i].integer, codes[i]) << i;
    }
}

TEST(ScriptedInputFile, RefusesADamagedLineByNumberAndKeepsNoStep)
{
    struct Case
    {
        // A std::string rather than a C string, because one case holds a zero byte in its middle
        // and would otherwise be cut short there.
        std::string contents;
        const char* error;
    };
    const Case cases[] = {
        {"x mouse-down 1 2", "line 1: 'x' is not a frame number from 1 to 1000000000"},
        {"0 mouse-down 1 2", "line 1: '0' is not a frame number from 1 to 1000000000"},
        {"-3 mouse-down 1 2", "line 1: '-3' is not a frame number from 1 to 1000000000"},
        {"99999999999 keyboard-done", "line 1: '99999999999' is not a frame number from 1 to 1000000000"},
        {"1 mouse-down 1 2\n7", "line 2: no step after the frame number"},
        {"1 tap 1 2", "line 1: unknown step 'tap'"},
        {"1 mouse-down 1", "line 1: 'mouse-down' needs a position of two finite numbers"},
        {"1 mouse-up nan 2", "line 1: 'mouse-up' needs a position of two finite numbers"},
        {"1 mouse-up 1 inf", "line 1: 'mouse-up' needs a position of two finite numbers"},
        {"1 mouse-up 1e99 2", "line 1: 'mouse-up' needs a position of two finite numbers"},
        {"1 mouse-up 0x10 2", "line 1: 'mouse-up' needs a position of two finite numbers"},
        {"1 mouse-up 1.2.3 2", "line 1: 'mouse-up' needs a position of two finite numbers"},
        {"1 mouse-down 1 2 3", "line 1: unexpected '3' after the step"},
        {"1 keyboard-done now", "line 1: unexpected 'now' after the step"},
        {"1 keyboard-text \xC3", "line 1: the keyboard text is not UTF-8 text"},
        {"1 keyboard-text \xC0\xAF", "line 1: the keyboard text is not UTF-8 text"},
        {"1 keyboard-text \xED\xA0\x80", "line 1: the keyboard text is not UTF-8 text"},
        {"1 keyboard-text \xF4\x90\x80\x80", "line 1: the keyboard text is not UTF-8 text"},
        {std::string("1 keyboard-text a\0b", 19), "line 1: the keyboard text is not UTF-8 text"},
        {"# presses\n5 mouse-down 1 2\n\n3 mouse-up 1 2", "line 4: frame 3 comes after frame 5"},
        {"1 resign-active now", "line 1: unexpected 'now' after the step"},
        {"1 terminate 0", "line 1: unexpected '0' after the step"},
        {"1 device-orientation", "line 1: 'device-orientation' needs an orientation from 1 to 4, got ''"},
        {"1 device-orientation 0", "line 1: 'device-orientation' needs an orientation from 1 to 4, got '0'"},
        {"1 device-orientation 5", "line 1: 'device-orientation' needs an orientation from 1 to 4, got '5'"},
        {"1 device-orientation 3.0", "line 1: 'device-orientation' needs an orientation from 1 to 4, got '3.0'"},
        {"1 device-orientation 3 4", "line 1: unexpected '4' after the step"},
        {"1 key-down", "line 1: 'key-down' needs a key code from 0 to 569, got ''"},
        {"1 key-down -1", "line 1: 'key-down' needs a key code from 0 to 569, got '-1'"},
        {"1 key-up 570", "line 1: 'key-up' needs a key code from 0 to 569, got '570'"},
        {"1 key-up space", "line 1: 'key-up' needs a key code from 0 to 569, got 'space'"},
        {"1 key-down 32 33", "line 1: unexpected '33' after the step"},
        {"1 send-message", "line 1: 'send-message' needs an object and a method name"},
        {"1 send-message Camera", "line 1: 'send-message' needs an object and a method name"},
        {"1 send-message Cam%2 Go", "line 1: a name of 'send-message' has a broken %XX escape or is not UTF-8 text"},
        {"1 send-message Cam Go%zz", "line 1: a name of 'send-message' has a broken %XX escape or is not UTF-8 text"},
        {"1 send-message Cam%00 Go", "line 1: a name of 'send-message' has a broken %XX escape or is not UTF-8 text"},
        {"1 send-message Cam%C3 Go", "line 1: a name of 'send-message' has a broken %XX escape or is not UTF-8 text"},
        {"1 send-message Cam Go 5", "line 1: the message's argument '5' is not i:<integer>, f:<finite number> or s:<text>"},
        {"1 send-message Cam Go i:", "line 1: the message's argument 'i:' is not i:<integer>, f:<finite number> or s:<text>"},
        {"1 send-message Cam Go i:2147483648",
         "line 1: the message's argument 'i:2147483648' is not i:<integer>, f:<finite number> or s:<text>"},
        {"1 send-message Cam Go i:3 4", "line 1: the message's argument 'i:3 4' is not i:<integer>, f:<finite number> or s:<text>"},
        {"1 send-message Cam Go f:nan", "line 1: the message's argument 'f:nan' is not i:<integer>, f:<finite number> or s:<text>"},
        {"1 send-message Cam Go f:1e99", "line 1: the message's argument 'f:1e99' is not i:<integer>, f:<finite number> or s:<text>"},
        {"1 send-message Cam Go s:\xC3", "line 1: the message's text is not UTF-8 text"},
        {"1 touch", "line 1: 'touch' needs a phase (began, moved, stationary, ended or canceled), got ''"},
        {"1 touch tapped 0 1 2", "line 1: 'touch' needs a phase (began, moved, stationary, ended or canceled), got 'tapped'"},
        {"1 touch Began 0 1 2", "line 1: 'touch' needs a phase (began, moved, stationary, ended or canceled), got 'Began'"},
        {"1 touch began", "line 1: 'touch' needs a finger from 0 to 15, got ''"},
        {"1 touch began 16 1 2", "line 1: 'touch' needs a finger from 0 to 15, got '16'"},
        {"1 touch began -1 1 2", "line 1: 'touch' needs a finger from 0 to 15, got '-1'"},
        {"1 touch began 1.5 1 2", "line 1: 'touch' needs a finger from 0 to 15, got '1.5'"},
        {"1 touch began 0 1", "line 1: 'touch' needs a position of two finite numbers"},
        {"1 touch ended 0 nan 2", "line 1: 'touch' needs a position of two finite numbers"},
        {"1 touch moved 0 1 2 3", "line 1: unexpected '3' after the step"},
    };
    for (const Case& c : cases)
    {
        // Fresh for each case, so a message left by one case cannot satisfy the next.
        std::vector<ScriptedInputStep> steps;
        std::string error;
        EXPECT_FALSE(ParseScriptedInput(c.contents, steps, error)) << c.contents;
        EXPECT_EQ(error, c.error) << c.contents;
        EXPECT_TRUE(steps.empty()) << c.contents;
    }
}

TEST(ScriptedInputFile, ReadsTheLifeCycleStepsAndMessages)
{
    // Names are separated by blanks, so a blank inside one is written as %20, and the hex digits
    // may be lower case, as in %2f. The four argument forms follow: none, i:, f: and s:. Several
    // steps share a frame and keep their file order.
    const std::string contents = "1 resign-active\n"
                                 "1 become-active\n"
                                 "2 enter-background\n"
                                 "2 enter-foreground\n"
                                 "3 memory-warning\n"
                                 "4 send-message Main%20Camera On%2fOff\n"
                                 "4 send-message Cam Go i:-2147483648\n"
                                 "4 send-message Cam Go f:-2.5e1\n"
                                 "4 send-message Cam Go  s: two  words i:1 \n"
                                 "4 send-message Cam Go s:\n"
                                 "9 terminate\n";
    std::vector<ScriptedInputStep> steps;
    std::string error;
    ASSERT_TRUE(ParseScriptedInput(contents, steps, error)) << error;
    const ScriptedInputKind kinds[] = {
        ScriptedInputKind::ResignActive,    ScriptedInputKind::BecomeActive,  ScriptedInputKind::EnterBackground,
        ScriptedInputKind::EnterForeground, ScriptedInputKind::MemoryWarning, ScriptedInputKind::SendMessage,
        ScriptedInputKind::SendMessage,     ScriptedInputKind::SendMessage,   ScriptedInputKind::SendMessage,
        ScriptedInputKind::SendMessage,     ScriptedInputKind::Terminate,
    };
    // The count is taken from the array, so a step added to the script needs its kind added here
    // too; the assertion guards the indexed checks that follow.
    ASSERT_EQ(steps.size(), sizeof(kinds) / sizeof(kinds[0]));
    for (size_t i = 0; i < steps.size(); ++i)
        EXPECT_EQ(steps[i].kind, kinds[i]) << i;
    EXPECT_EQ(steps[5].objectName, "Main Camera");
    // %2f is decoded to a slash after the line has been split into names.
    EXPECT_EQ(steps[5].methodName, "On/Off");
    EXPECT_EQ(steps[5].argument, ScriptedMessageArgument::None);
    EXPECT_EQ(steps[6].argument, ScriptedMessageArgument::Integer);
    // The lowest 32-bit value is still in range, so the sign has to be handled together with the
    // digits.
    EXPECT_EQ(steps[6].integer, INT32_MIN);
    EXPECT_EQ(steps[7].argument, ScriptedMessageArgument::Float);
    // A float argument is stored in x, the field that otherwise holds a position: -2.5e1 is -25.
    EXPECT_EQ(steps[7].x, -25.0f);
    // The text is the rest of the line, spaces and what looks like another argument kept.
    EXPECT_EQ(steps[8].argument, ScriptedMessageArgument::Text);
    // The two blanks before s: are skipped as separators, while everything after the colon is
    // text, including the leading and trailing blank.
    EXPECT_EQ(steps[8].text, " two  words i:1 ");
    EXPECT_EQ(steps[9].argument, ScriptedMessageArgument::Text);
    // An empty text is still a text argument, distinct from a message with no argument. By
    // contrast, i: with nothing after it is refused.
    EXPECT_EQ(steps[9].text, "");
    EXPECT_EQ(steps[10].frame, 9);
}

class ScriptedInputFileOnDisk : public ::testing::Test
{
protected:
    // A fatal failure here makes the framework skip the test body, so no file is written to a
    // folder that was not created.
    void SetUp() override { ASSERT_TRUE(m_Folder.Create("scripted-input")); }

    // Writes the contents under the test's folder and returns the full path, which the tests need
    // again because the refusals quote it.
    std::string Write(const char* name, const std::string& contents)
    {
        const std::string path = m_Folder.Path() + "/" + name;
        // Binary mode and an explicit size keep the bytes as given, which matters where the file's
        // length is checked to the byte.
        FILE* file = std::fopen(path.c_str(), "wb");
        std::fwrite(contents.data(), 1, contents.size(), file);
        std::fclose(file);
        return path;
    }

    TemporaryFolder m_Folder;
};

TEST_F(ScriptedInputFileOnDisk, ReadsAFileAndNamesItInEveryRefusal)
{
    std::vector<ScriptedInputStep> steps;
    std::string error;
    ASSERT_TRUE(ReadScriptedInputFile(Write("good.txt", "1 keyboard-done\n"), steps, error)) << error;
    EXPECT_EQ(steps.size(), 1u);

    const std::string bad = Write("bad.txt", "1 keyboard-done\n1 jump\n");
    EXPECT_FALSE(ReadScriptedInputFile(bad, steps, error));
    // The reader puts the file's name in front of the parser's own message, joined by a comma.
    EXPECT_EQ(error, "input file '" + bad + "', line 2: unknown step 'jump'");
    // The list went in holding the one step from good.txt, so a refusal also clears what an
    // earlier read left behind.
    EXPECT_TRUE(steps.empty());

    const std::string missing = m_Folder.Path() + "/missing.txt";
    EXPECT_FALSE(ReadScriptedInputFile(missing, steps, error));
    // A missing file and a folder give the same wording, so a caller cannot tell the two apart
    // from the message.
    EXPECT_EQ(error, "input file '" + missing + "' cannot be read");
    // A folder opens but reads nothing.
    EXPECT_FALSE(ReadScriptedInputFile(m_Folder.Path(), steps, error));
    EXPECT_EQ(error, "input file '" + m_Folder.Path() + "' cannot be read");

    // Comment lines only, yet one byte over the limit: refused unparsed.
    std::string large(kMaxScriptedInputFileBytes + 1, '#');
    // With the limit at 1048576 bytes, this file has 1048577. It is a single line of '#'
    // characters, so the parser would have accepted it and only the size check can refuse it.
    const std::string huge = Write("huge.txt", large);
    EXPECT_FALSE(ReadScriptedInputFile(huge, steps, error));
    EXPECT_EQ(error, "input file '" + huge + "' is larger than 1048576 bytes");
    // Dropping one byte gives exactly the limit, which is still accepted: the bound is inclusive.
    large.pop_back();
    EXPECT_TRUE(ReadScriptedInputFile(Write("limit.txt", large), steps, error)) << error;
}
} // namespace
