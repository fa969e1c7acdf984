// The script Transform from script code (OvanaTests.TransformCases): the
// computed members, the links, look-at, the child enumerator, a destroyed
// receiver and non-finite input, each group's lines against the expected
// ones.

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Graphics/Transform/Transform.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Scripting/ScriptingConversions.h"
#include "Runtime/Scripting/ScriptingObjectConversion.h"
#include "Tests/Runtime/Mono/ScriptComponentFixture.h"
#include "Tests/TestSupport/LogCapture.h"
#include "Tests/TestSupport/ManagedRuntimeFixture.h"

namespace
{
// Runs groups of C# cases, each returning one text of "row -> result" lines, and compares those
// lines with expected ones. Group finds and invokes the case method, runs a frame and hands the
// text to ParseRows; Check then looks up each expected row by name. Check ignores rows it was not
// given, whereas the test of destroyed transforms walks through all the rows it gets back. Results
// are compared as printed text, so the number of digits and the sign of a zero matter.
const char* const kNullReference = "NullReferenceException:";

struct Expected
{
    const char* row;
    const char* result;
};

// Cuts each line at its first arrow, so "child by index -> 2 second" is stored as "child by index"
// with "2 second". A line without an arrow becomes a row with an empty result, and of two rows
// with one name the later wins.
std::map<std::string, std::string> ParseRows(const std::string& text)
{
    std::map<std::string, std::string> rows;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line))
    {
        const size_t arrow = line.find(" -> ");
        rows[line.substr(0, arrow)] = arrow == std::string::npos ? "" : line.substr(arrow + 4);
    }
    return rows;
}

class TransformBindingsTest : public ScriptComponentTest
{
protected:
    void SetUp() override
    {
        ScriptComponentTest::SetUp();
        InstallDelayedObjectDestruction();
    }

    // The method is looked up by name and parameter count, so the arguments must match the C#
    // signature in number. It is invoked without an object and therefore has to be static.
    std::map<std::string, std::string> Group(const char* method, std::vector<void*> arguments = {})
    {
        MonoMethod* found = mono_class_get_method_from_name(GetTestClass("TransformCases"), method,
                                                            static_cast<int>(arguments.size()));
        // ASSERT_NE cannot be used in a function that returns a value, hence the check and the
        // early return. The empty map then makes Check fail on its first expected row.
        EXPECT_NE(found, nullptr) << method;
        if (found == nullptr)
            return {};
        MonoObject* thrown = nullptr;
        MonoObject* result = mono_runtime_invoke(found, nullptr, arguments.data(), &thrown);
        EXPECT_EQ(thrown, nullptr) << method;
        // Copied into a native string before the frame runs, so the parsing does not depend on the
        // managed string staying alive.
        const std::string text = ScriptingStringToUTF8(reinterpret_cast<MonoString*>(result));
        RunFrame();
        return ParseRows(text);
    }

    // A missing row ends this call, as there is nothing to compare, but the calling test carries
    // on. A wrong result is reported and the remaining rows are still checked.
    static void Check(const std::map<std::string, std::string>& rows, const std::vector<Expected>& expected)
    {
        for (const Expected& e : expected)
        {
            auto found = rows.find(e.row);
            ASSERT_NE(found, rows.end()) << e.row;
            EXPECT_EQ(found->second, e.result) << e.row;
        }
    }
};

TEST_F(TransformBindingsTest, DirectionPropertiesAndWorldEulerAngles)
{
    // Turning up to +x is a roll of -90 degrees about z, so z is -sin 45 = -0.7071 and w is cos 45
    // = 0.7071. A yaw of 90 degrees takes forward from +z to +x, as the last row shows.
    Check(Group("Directions"),
          {
              {"unrotated axes", "(0,0,1)(1,0,0)(0,1,0)"},
              {"forward +z gives identity", "(0,0,0,1)"},
              {"up replaces the yaw", "(0.0000,0.0000,0.0000,1.0000)"},
              {"up to +x", "(0.0000,0.0000,-0.7071,0.7071) (1.0000,0.0000,0.0000)"},
              {"right to +z", "(0.0000,0.0000,1.0000)"},
              {"euler angles", "(0.0000,90.0000,0.0000) (1.0000,0.0000,0.0000)"},
          });
}

TEST_F(TransformBindingsTest, TurnsAndMovesInSelfAndWorldSpace)
{
    // A turn of 90 degrees about y has sin 45 and cos 45, both 0.7071, as its y and w.
    Check(Group("Turns"),
          {
              {"self turn about own up", "(0.0000,0.7071,0.0000,0.7071) True"},
              {"translate after a yaw", "(1.0000,0.0000,0.0000) (1.0000,0.0000,1.0000)"},
              {"translate relative to a turned transform", "(1.0000,0.0000,0.0000)"},
              // Half a turn about y: w rounds to zero on the negative side.
              {"rotate around a point", "(1.0000,3.0000,4.0000) (0.0000,-1.0000,0.0000,0.0000)"},
              {"rotate about an axis in degrees", "(0.0000,0.7071,0.0000,0.7071)"},
          });
    // About world up whatever the parent's turn: the same as turning the
    // world rotation on the left.
    std::map<std::string, std::string> rows = Group("Turns");
    // A missing row reads as an empty string here, which the search for a space below turns into a
    // failure. The row holds two rotations with one space between them, and they are compared with
    // each other instead of with fixed numbers.
    const std::string world = rows["world turn about world up"];
    const size_t space = world.find(' ');
    ASSERT_NE(space, std::string::npos) << world;
    EXPECT_EQ(world.substr(0, space), world.substr(space + 1));
}

TEST_F(TransformBindingsTest, ParentsChildrenAndTheEnumerator)
{
    LogCapture log;
    // An index outside the children raises at either end, and so does reading the enumerator
    // before its first step. Stepping past the end just returns false, even when repeated.
    Check(Group("Links"),
          {
              {"detach keeps the world pose", "same True"},
              {"parent to own child", "True parent parent"},
              {"child by index", "2 second"},
              {"child past the end", "OvanaException:Transform child out of bounds"},
              {"negative child", "OvanaException:Transform child out of bounds"},
              {"find by path", "grandchild True"},
              {"is child of", "True True False"},
              {"is child of null", "NullReferenceException:Object reference not set to an instance of an object."},
              // The child added on the first step is reached too.
              {"enumerate", "child,second,late"},
              {"current before move next", "OvanaException:Transform child out of bounds"},
              {"move next past the end", "False False"},
              {"detach children", "0 True (2.4142,2.0000,1.5858)"},
              {"detach no children", "0"},
          });
    // Refusing an own descendant as parent is silent.
    EXPECT_EQ(log.Console(), "");
}

TEST_F(TransformBindingsTest, LookAtStoredValuesAndConversions)
{
    LogCapture log;
    Check(Group("LookAndStore"),
          {
              {"look straight up", "(0.0000,1.0000,0.0000)"},
              {"look at own position", "True"},
              {"look at a transform", "(0.0000,0.0000,1.0000)"},
              {"local rotation of length 2", "(0,0,0,1)"},
              {"points and directions",
               "(3.0000,1.0000,1.0000)(0.0000,0.0000,1.0000)(1.0000,0.0000,0.0000)(0.0000,0.0000,1.0000)"},
              {"matrices", "1.00001.00001.0000 1.00001.0000"},
              {"local euler angles", "(0.0000,45.0000,0.0000)"},
          });
    // Neither looking at its own position nor storing a rotation that is not of unit length may
    // log anything.
    EXPECT_EQ(log.Console(), "");
}

TEST_F(TransformBindingsTest, NonFiniteInputLeavesOtherTransformsAlone)
{
    // Only the bystander's position, rotation and scale are checked; what the transforms given the
    // bad numbers end up holding is left open.
    Check(Group("Reliability"), {{"bystander", "(1,2,3)(0,0,0,1)(1,1,1)"}});
}

TEST_F(TransformBindingsTest, EveryMemberOfADestroyedTransformRaises)
{
    GameObject& doomed = CreateGameObject("Doomed", "Transform", nullptr);
    GameObject& alive = CreateGameObject("Alive", "Transform", nullptr);
    // The wrappers are fetched while both native components still exist, because the dead one
    // cannot be found from its game object after the destroy.
    MonoObject* deadWrapper = GetManagedWrapper(FindComponent<Transform>(doomed));
    MonoObject* aliveWrapper = GetManagedWrapper(FindComponent<Transform>(alive));
    // The 1 asks for pinned handles, so the collector neither frees nor moves the wrappers while
    // native code holds raw pointers to them.
    const uint32_t pins[] = {mono_gchandle_new(deadWrapper, 1), mono_gchandle_new(aliveWrapper, 1)};
    DestroyObjectChecked(&doomed);
    const Quaternionf before = FindComponent<Transform>(alive)->GetRotation();

    // The second round passes a plain null, which must raise just as a destroyed transform does.
    // The cast gives both list entries one type, without which the loop would not compile.
    for (MonoObject* receiver : {deadWrapper, static_cast<MonoObject*>(nullptr)})
    {
        SCOPED_TRACE(receiver == nullptr ? "null receiver" : "destroyed receiver");
        std::map<std::string, std::string> rows = Group("Dead", {receiver, aliveWrapper});
        // In these rows the dead transform is the argument and a live one the receiver, so they
        // give a result instead of raising.
        const std::map<std::string, std::string> notRaising = {
            {"alive translate relative to dead", "(0.0000,0.0000,1.0000)"},
            {"alive look at dead", "True"},
            {"alive parent to dead", "True"},
        };
        // Guards the loop below, which would pass without checking anything if the group came back
        // empty.
        EXPECT_GT(rows.size(), 40u);
        for (const auto& row : rows)
        {
            auto special = notRaising.find(row.first);
            if (special != notRaising.end())
                EXPECT_EQ(row.second, special->second) << row.first;
            else
                EXPECT_EQ(row.second.compare(0, std::strlen(kNullReference), kNullReference), 0)
                    << row.first << " gave " << row.second;
        }
    }
    (void)before;
    // Freed only after the last round, since every call to Group passes the raw wrapper pointers
    // again.
    for (uint32_t pin : pins)
        mono_gchandle_free(pin);
    DestroyObjectChecked(&alive);
}
}
