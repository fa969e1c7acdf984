// Every animation binding from script code (OvanaTests.AnimationReliability)
// on receivers without a native half and with arguments the engine cannot
// use: each call gives the exception its binding names, or its plain result,
// and what is left updates and samples. The sanitizer build runs the same
// calls.

#include <cmath>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "AnimationRuntimeFixture.h"
#include "Runtime/Mono/MonoIncludes.h"

namespace
{
// The calls that reach a binding through their receiver.
const int kReceiverCallCount = 77;
// Compared as a whole, message included, for the calls whose name starts with "AnimationEvent.".
const char kOutOfScope[] = "NullReferenceException: Animation Event is out of scope";

// Splits the script's report into call and outcome, one per line. The cut is at the first ": ", so
// "AddEvent(null): NullReferenceException: (null)" keeps its whole exception text as the outcome.
// Lines without the separator are skipped. A call reported twice overwrites its map entry but
// stands twice in order, which lets callers notice it by comparing the sizes.
std::map<std::string, std::string> ParseLines(const std::string& text, std::vector<std::string>& order)
{
    std::map<std::string, std::string> outcomes;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line))
    {
        const size_t colon = line.find(": ");
        if (colon == std::string::npos)
            continue;
        order.push_back(line.substr(0, colon));
        outcomes[line.substr(0, colon)] = line.substr(colon + 2);
    }
    return outcomes;
}

struct ArgumentCase
{
    // The lookup key: it has to equal the script's text before ": " character for character.
    const char* call;
    // Compared with the whole outcome, so an exception written here without a message matches only
    // a report without one.
    const char* outcome;
};

// Used as a prefix, so any message after the exception's name is accepted.
const char kNull[] = "NullReferenceException";
const char kNullArgument[] = "NullReferenceException: Object reference not set to an instance of an object.";
const char kOutOfRange[] = "IndexOutOfRangeException";

// Names nothing plays: logged, no exception. Indices past the lists: the
// bindings' exceptions. Modes, layers and frames no enumeration names: taken
// as they are.
const ArgumentCase kArgumentCases[] = {
    {"Play(null)", "ok True"},
    {"Play(unknown)", "ok True"},
    {"Play(mode 99)", "ok True"},
    {"CrossFade(null)", "ok"},
    {"CrossFade(NaN)", "ok"},
    {"Blend(null)", "ok"},
    {"Blend(-1, -1)", "ok"},
    {"CrossFadeQueued(null)", "ok"},
    {"PlayQueued(null)", "ok"},
    {"PlayQueued(queue 7)", "ok object"},
    {"IsPlaying(null)", "ok False"},
    {"Stop(null)", "ok"},
    {"Rewind(null)", "ok"},
    {"this[null]", "ok"},
    {"GetClip(null)", "ok"},
    {"GetStateAtIndex(-1)", kOutOfBounds},
    {"GetStateAtIndex(int.MinValue)", kOutOfBounds},
    {"GetStateAtIndex(int.MaxValue)", kOutOfBounds},
    {"SyncLayer(int.MinValue)", "ok"},
    {"cullingType=99", "ok 99"},
    {"cullingType=-1", "ok -1"},
    {"cullingType=0", "ok AlwaysAnimate"},
    {"wrapMode=77", "ok"},
    {"AddClip(null)", kNullArgument},
    {"AddClip(name null)", "ok"},
    {"AddClip(frames reversed)", "ok"},
    {"AddClip(frames below 0)", "ok"},
    {"AddClip(frames to the end)", "ok"},
    {"RemoveClip(null clip)", kNullArgument},
    {"RemoveClip(null name)", "ok"},
    {"GetClipCount", "ok 3"},
    {"speed=0 then 1", "ok 1"},
    {"layer=int.MinValue", "ok -2147483648"},
    {"blendMode=5", "ok"},
    {"AddMixingTransform(null)", kNullArgument},
    {"normalizedTime=1e30", "ok"},
    {"new AnimationCurve(null)", "ok 0"},
    {"curve[-1]", kOutOfRange},
    {"curve[length]", kOutOfRange},
    {"curve.RemoveKey(length)", kOutOfRange},
    {"curve.MoveKey(-1)", kOutOfRange},
    {"curve.MoveKey(length)", kOutOfRange},
    {"curve.SmoothTangents(length)", kOutOfRange},
    {"curve.AddKey(taken time)", "ok -1"},
    {"curve.preWrapMode=99", "ok"},
    {"curve.keys=null", "ok 0"},
    {"empty curve.Evaluate", "ok 0"},
    {"Linear(0, 0, 0, 1)", "ok 2"},
    {"SetCurve(type null)", "NullReferenceException: (null)"},
    {"SetCurve(path and name null)", "ok"},
    {"SetCurve(no engine class)", "ok"},
    {"SetCurve(script without asset)", "ok"},
    {"AddEvent(null)", "NullReferenceException: (null)"},
    {"AddEvent(freed)", "NullReferenceException: (null)"},
    {"StringToHash(null)", "ok 0"},
};

// Adds script calls and pinned object handles to the animation fixture. Tests get a text report
// from Call() and check it either against one rule for all receivers or against the argument
// table.
class AnimationBindingReliabilityTest : public AnimationRuntimeTest
{
protected:
    void TearDown() override
    {
        // A pinned handle keeps its object alive until it is freed, so each one is given back
        // here, before the base class tears down.
        for (uint32_t pin : m_Pins)
            mono_gchandle_free(pin);
        AnimationRuntimeTest::TearDown();
    }

    // Runs a static script method with the given objects as arguments and returns its string
    // result as UTF-8. The result is cast without a check, so the method has to return a string.
    static std::string Call(const char* method, std::vector<MonoObject*> objects)
    {
        ScriptingInvocation invocation("OvanaTests", "AnimationReliability", method);
        EXPECT_NE(invocation.method, nullptr) << method;
        for (MonoObject* object : objects)
            invocation.arguments.AddObject(object);
        return ScriptingStringToUTF8(reinterpret_cast<MonoString*>(invocation.Invoke()));
    }
    MonoObject* Pinned(MonoObject* object)
    {
        // The 1 asks for a pinned handle: the collector may neither move nor free the object, so
        // the raw pointer held in native code stays good while script code runs.
        m_Pins.push_back(mono_gchandle_new(object, 1));
        return object;
    }
    // Each receiver call raises the null-reference exception; an event's
    // setters say why.
    static void ExpectEveryCallRefused(const std::string& text)
    {
        std::vector<std::string> order;
        const std::map<std::string, std::string> outcomes = ParseLines(text, order);
        // A call dropped from the script or added to it shows up here, even if the rest behave as
        // expected.
        EXPECT_EQ(order.size(), static_cast<size_t>(kReceiverCallCount));
        EXPECT_EQ(outcomes.size(), order.size()) << "a call is named twice";
        for (const auto& entry : outcomes)
        {
            // rfind with position 0 looks only at the start of the string, so this is a prefix
            // test.
            if (entry.first.rfind("AnimationEvent.", 0) == 0)
                EXPECT_EQ(entry.second, kOutOfScope) << entry.first;
            else
                EXPECT_EQ(entry.second.rfind(kNull, 0), 0u) << entry.first << " gave " << entry.second;
        }
    }

private:
    std::vector<uint32_t> m_Pins;
};
} // namespace

TEST_F(AnimationBindingReliabilityTest, EveryCallOnAReceiverThatWasNeverBoundRaises)
{
    // Nothing is passed in: the script method supplies its own receivers.
    ExpectEveryCallRefused(Call("HollowReceivers", {}));
}

TEST_F(AnimationBindingReliabilityTest, EveryCallOnADestroyedComponentStateOrClipRaises)
{
    Actor({}, {}, kWrapLoop);
    MonoObject* component = Pinned(GetManagedWrapper(animation));
    // The state's managed object is fetched through script code, which needs the component while
    // it is still alive.
    ScriptingInvocation twin("OvanaTests", "AnimationReliability", "StateOf");
    twin.arguments.AddObject(component);
    twin.arguments.AddString("Events");
    MonoObject* state = twin.Invoke();
    ASSERT_NE(state, nullptr);
    Pinned(state);
    MonoObject* clipWrapper = Pinned(GetManagedWrapper(clip));
    // All three managed objects are in hand and pinned by now. Destroying the native objects
    // leaves them as receivers with nothing behind them, which is the case under test.
    DestroyObjectChecked(&animation->GetGameObject());
    DestroyObjectChecked(clip);
    // The fixture's pointers would dangle after the destruction, so they are cleared.
    animation = nullptr;
    clip = nullptr;
    ExpectEveryCallRefused(Call("DestroyedReceivers", {component, state, clipWrapper}));
}

TEST_F(AnimationBindingReliabilityTest, ArgumentsTheEngineCannotUseGiveTheBindingsExceptionsOrPlainResults)
{
    Actor({}, {}, kWrapLoop);
    // Has to exist before the script runs, or the messages checked below would be missed.
    LogCapture log;
    std::vector<std::string> order;
    const std::map<std::string, std::string> outcomes =
        ParseLines(Call("Arguments", {GetManagedWrapper(animation)}), order);
    // Catches a script call without a row in the table; the loop below catches a row without a
    // call.
    EXPECT_EQ(order.size(), sizeof(kArgumentCases) / sizeof(kArgumentCases[0]));
    for (const ArgumentCase& c : kArgumentCases)
    {
        const auto found = outcomes.find(c.call);
        // Stops the test here, because the next line reads through the iterator.
        ASSERT_NE(found, outcomes.end()) << c.call;
        EXPECT_EQ(found->second, c.outcome) << c.call;
    }
    EXPECT_GE(log.Count("could not be played because it couldn't be found!"), 4);
    EXPECT_TRUE(log.Contains("The script class couldn't be found"));
    // What the calls left plays on: unknown modes are reported, times stay finite.
    for (int step = 1; step <= 20; ++step)
        animation->Update(step * 0.1);
    // The loop above took the clock from 0.1 to 2.0. Sampling now evaluates whatever modes, layers
    // and clips the argument calls left behind.
    animation->Sample();
    EXPECT_TRUE(log.Contains("Unknown wrapMode"));
    for (const AnimationState* left : animation->GetStates())
    {
        // Earlier calls passed a NaN fade and a normalized time of 1e30; a value that spread into
        // a state's weight or time would show here.
        EXPECT_TRUE(std::isfinite(left->GetWeight())) << left->GetName();
        EXPECT_TRUE(std::isfinite(left->GetWrappedTime())) << left->GetName();
    }
    // The same check on the far end, the transform that sampling writes to.
    EXPECT_TRUE(std::isfinite(GetTransform(animation->GetGameObject())->GetLocalPosition().x));
}
