// The math value types from script code: the named cases, the look-rotation
// message, the layout check against the engine records and the gizmo colour.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>

#include "Runtime/ExportGenerated/iPhonePlayer-armv7/Math.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Scripting/ScriptingConversions.h"
#include "Runtime/Scripting/ScriptingObjectConversion.h"
#include "Runtime/Scripting/ScriptingValueTypeLayouts.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Tests/TestSupport/LogCapture.h"
#include "Tests/TestSupport/ManagedRuntimeFixture.h"

namespace
{
OVANA_USE_MANAGED_RUNTIME();

// Finds the method by name and parameter count and invokes it without an instance. A missing
// method or a managed exception is recorded as a non-fatal failure, so callers go on and may get
// null. Overloads with the same number of parameters can't be told apart here.
MonoObject* InvokeStatic(const char* className, const char* method, void** arguments, int count)
{
    MonoMethod* target = mono_class_get_method_from_name(GetTestClass(className), method, count);
    EXPECT_NE(target, nullptr) << className << "." << method;
    if (target == nullptr)
        return nullptr;
    // With this pointer passed in, Mono hands a managed exception back here instead of treating it
    // as unhandled.
    MonoObject* thrown = nullptr;
    MonoObject* result = mono_runtime_invoke(target, nullptr, arguments, &thrown);
    EXPECT_EQ(thrown, nullptr) << className << "." << method << " threw";
    return result;
}

// One managed call runs all the cases and returns them as text, one "name=result" per line, which
// is split into a map here. The cases thus cross the managed boundary as a single string.
std::map<std::string, std::string> RunNamedCases()
{
    GetTestMonoManager();
    const std::string rows = ScriptingStringToUTF8(reinterpret_cast<MonoString*>(InvokeStatic("MathCases", "Run", nullptr, 0)));
    std::map<std::string, std::string> results;
    std::istringstream lines(rows);
    for (std::string line; std::getline(lines, line);)
    {
        // Names may hold '=' themselves ("Vector2==(7e-6)"); results never do.
        const size_t split = line.rfind('=');
        // "Vector2==(7e-6)=True" is cut at its last '=', into "Vector2==(7e-6)" and "True". A line
        // without '=' is dropped, and if a name came twice the later result would replace the
        // earlier.
        if (split != std::string::npos)
            results[line.substr(0, split)] = line.substr(split + 1);
    }
    return results;
}
}

// Looks up each expected row by its exact name and compares the result as text, so number
// formatting counts as well. Rows the script returns beyond this table go unchecked.
TEST(MathValueTypes, NamedCasesGiveThePartsResults)
{
    LogCapture log;
    std::map<std::string, std::string> results = RunNamedCases();
    // Several rows sit on either side of a limit. For Vector2== the squared distance of 7e-6 is
    // 4.9e-11, under the limit of about 1e-10, while 1e-5 just misses it. Min picks its second
    // argument when a comparison fails, hence Min(NaN,1) is 1 but Min(1,NaN) is NaN.
    // InverseLerp(10,0,2.5) is 1 - 2.5/10 = 0.75. PingPong(4,3) is 3 - |4 - 3| = 2. Color32
    // truncates: 0.5 * 255 = 127.5 becomes 127. Setting xMin to 4 keeps the far edge at 10, so the
    // width becomes 6.
    const std::pair<const char*, const char*> expected[] = {
        // Vectors
        {"Normalize(1e-6,0,0)", "(0, 0, 0)"},
        {"Normalize(2e-5,0,0)", "(1, 0, 0)"},
        {"normalized in place", "(0, 0.6, 0.8)"},
        {"Angle(zero,up)", "90"},
        {"Angle(up,down)", "180"},
        {"Angle(x,x)", "0"},
        {"Vector2==(7e-6)", "True"},
        {"Vector2==(1e-5)", "False"},
        {"Vector2==(NaN)", "False"},
        {"Vector3!=(NaN)", "False"},
        {"Vector3!=(1,0,0)", "True"},
        {"Vector3.Lerp(t=2)", "(1, 2, 3)"},
        {"Vector3.Lerp(t=-1)", "(1, 1, 1)"},
        {"Project(onto zero)", "(0, 0, 0)"},
        {"Vector2 from Vector3", "(1, 2)"},
        {"Vector3 from Vector2", "(1, 2, 0)"},
        {"Vector3.Equals(NaN)", "True"},
        {"Vector3.Equals(-0)", "True"},
        {"Vector3.Equals(Vector2)", "False"},
        {"Vector3.Equals(null)", "False"},
        {"Vector4.Equals(Quaternion)", "False"},
        {"Quaternion.Equals(NaN)", "True"},
        {"Quaternion.Equals(Vector4)", "False"},
        // h(1) ^ (h(2) << 2) ^ (h(3) >> 2): 0x3F800000 ^ 0x00000000 ^ 0x10100000.
        {"Vector3.hash(1,2,3)", "797966336"},
        // 0x3F800000 ^ (0x40000000 << 2 = 0).
        {"Vector2.hash(1,2)", "1065353216"},
        // 0x80000000 ^ (0x3F800000 << 2) ^ (0x40000000 >> 2) ^ (0xC0400000 >> 1):
        // the pattern of -0, not the class library's 0, and an arithmetic right shift.
        {"Vector4.hash(-0,1,2,-3)", "-1910505472"},
        // Mathf
        {"Round(2.5)", "2"},
        {"Round(-2.5)", "-2"},
        {"RoundToInt(3.5)", "4"},
        {"Sign(0)", "1"},
        {"Sign(-0)", "1"},
        {"Sign(NaN)", "-1"},
        {"Min(NaN,1)", "1"},
        {"Min(1,NaN)", "NaN"},
        {"Max(NaN,1)", "1"},
        {"Clamp01(NaN)", "NaN"},
        {"Lerp(t=NaN)", "NaN"},
        {"Abs(-0)", "-Infinity"},
        {"Abs(int.MinValue)", "System.OverflowException"},
        {"InverseLerp(10,0,2.5)", "0.75"},
        {"InverseLerp(5,5,5)", "0"},
        {"MoveTowards(0,10,3)", "3"},
        {"MoveTowards(0,2,3)", "2"},
        {"MoveTowards(0,10,-3)", "-3"},
        {"Approximately(1,1.0000001)", "True"},
        {"Approximately(0,1e-37)", "False"},
        {"Approximately(0,5e-38)", "True"},
        {"FloorToInt(NaN)", "0"},
        {"FloorToInt(3e9)", "2147483647"},
        {"CeilToInt(-3e9)", "-2147483648"},
        {"RoundToInt(inf)", "2147483647"},
        {"CeilToInt(-2147483648)", "-2147483648"},
        {"Repeat(7,3)", "1"},
        {"PingPong(4,3)", "2"},
        // Matrix4x4
        {"Matrix4x4[16]", "System.IndexOutOfRangeException"},
        {"Matrix4x4[-1]", "System.IndexOutOfRangeException"},
        {"Matrix4x4[-1] set", "System.IndexOutOfRangeException"},
        {"Matrix4x4[1,2]", "5 5"},
        {"identity.MultiplyPoint", "(1.5, -2.25, 1E-30)"},
        {"SetRow(1)", "1 2 3 4"},
        {"TRS translation", "1 2 3 2 1"},
        {"Matrix4x4.Equals", "True"},
        // Quaternion
        {"identity*p", "(1.1, -2.2, 3.3E-07)"},
        {"identity*q", "(0.1, 0.2, 0.3, 0.9)"},
        {"q*identity", "(0.1, 0.2, 0.3, 0.9)"},
        {"AngleAxis(90,(0,0,2))", "(0, 0, 0.707106769, 0.707106769)"},
        {"AngleAxis(90,zero)", "(0, 0, 0, 1)"},
        {"LookRotation(zero)", "(0, 0, 0, 1)"},
        {"Lerp(q,-q,0.5)", "True"},
        {"Slerp(t=2)==Slerp(t=1)", "True"},
        {"Inverse(length 2)", "(0, 0, 0, 2)"},
        {"identity.eulerAngles", "(0, 0, 0)"},
        {"LookRotation(up,up)*forward==up", "True"},
        {"Euler(0,90,0)*forward==right", "True"},
        // Colours
        {"Color32(1,0.5,0.999,0)", "(255, 127, 254, 0)"},
        {"Color32(2,-1,NaN,1)", "(255, 0, 0, 255)"},
        {"white+white", "(2, 2, 2, 2)"},
        {"Lerp(black,white,0.5)", "(0.5, 0.5, 0.5, 1)"},
        {"Lerp(black,white,3)", "(1, 1, 1, 1)"},
        {"Color.Equals(NaN)", "True"},
        {"Color.Equals(Vector4)", "False"},
        {"Color.hash==Vector4.hash", "True"},
        {"Color(r,g,b).a", "1"},
        // Rect
        {"xMin=4", "(4, 0, 6, 1)"},
        {"xMax=4", "(2, 0, 2, 1)"},
        {"yMin=0.5", "(2, 0.5, 8, 0.5)"},
        {"center=(0,0)", "(-5, -2, 10, 4)"},
        {"Contains", "True True False False True False"},
        {"width -5 Contains", "False"},
        {"MinMaxRect(10,0,0,10)", "(10, 0, -10, 10)"},
        // Bounds, Ray, Plane
        {"Encapsulate(3,0,0)", "(1, 0, 0) (2, 1, 1)"},
        {"Encapsulate(bounds)", "(0, 2, 0) (1, 3, 1) (2, 6, 2) (-1, -1, -1) (1, 5, 1)"},
        {"Bounds.Equals", "True"},
        {"Ray((0,0,5))", "(0, 0, 1)"},
        {"Ray((0,0,1e-6))", "(0, 0, 0)"},
        {"Plane((0,2,0),(0,3,0))", "(0, 1, 0) -6"},
        {"Plane.Raycast down", "True 5"},
        {"Plane.Raycast parallel", "False 0"},
        {"RaycastHit.collider", "True"},
        {"BoneWeight.Equals", "True"},
        {"BoneWeight.Equals(boneIndex3)", "False"},
        {"BoneWeight.Equals(NaN weights)", "True"},
        // 3 << 2 ^ (0x3F800000 << 5 = 0xF0000000).
        {"BoneWeight.hash", "-268435444"},
        // Gizmos
        {"Gizmos.color", "(1, 1, 1, 1)"},
        // Random
        {"Random.Range(5,5)", "5"},
    };
    for (const auto& row : expected)
    {
        SCOPED_TRACE(row.first);
        // Fatal, because operator[] on the next line would insert an empty string for a missing
        // name and report a misleading difference. The trace above names the row that stopped the
        // test.
        ASSERT_EQ(results.count(row.first), 1u);
        EXPECT_EQ(results[row.first], row.second);
    }
}

TEST(MathValueTypes, ALookRotationOfZeroLogsAPlainMessageAndGivesTheIdentity)
{
    // Has to exist before the call, since the message is logged during it.
    LogCapture log;
    const Quaternionf q = ScriptLookRotation(Vector3f::zero, Vector3f::yAxis);
    EXPECT_EQ(q, Quaternionf::identity());
    // Exactly one message, and fatal when not, because the lines below index element 0.
    ASSERT_EQ(log.Messages().size(), 1u);
    EXPECT_EQ(log.Messages()[0].message, "Look rotation viewing vector is zero");
    EXPECT_EQ(log.Messages()[0].logType, kLogTypeLog);
    // The console text also carries the source location. The path is matched without its
    // extension, so a header or a source file of that name would do.
    EXPECT_NE(log.Console().find("Runtime/ExportGenerated/iPhonePlayer-armv7/Math"), std::string::npos) << log.Console();
}

// Calls the native functions directly, without a managed call in between, so a failure here lies
// in the engine side and not in the script types. The expected 0.7071 is both sine and cosine of
// 45 degrees, half of the 90 asked for.
TEST(MathValueTypes, DegenerateInternalCallInputs)
{
    // The axis need not be unit length; a zero one gives the identity.
    EXPECT_EQ(ScriptAngleAxis(90.0f, Vector3f(0.0f, 0.0f, 2.0f)), Quaternionf(0.0f, 0.0f, 0.70710677f, 0.70710677f));
    EXPECT_EQ(ScriptAngleAxis(90.0f, Vector3f::zero), Quaternionf::identity());
    // Not normalised.
    EXPECT_EQ(ScriptQuaternionInverse(Quaternionf(0.0f, 0.0f, 0.0f, 2.0f)), Quaternionf(-0.0f, -0.0f, -0.0f, 2.0f));
    // A zero blend divides by zero: no trap, NaN components.
    const Quaternionf zero = ScriptQuaternionLerp(Quaternionf(1.0f, 0.0f, 0.0f, 0.0f), Quaternionf(0.0f, 1.0f, 0.0f, 0.0f), 0.0f);
    // With a blend factor of 0 only the first rotation contributes, so its x of 1 comes back
    // unchanged.
    EXPECT_EQ(zero.x, 1.0f);
    // Blended as they stand, the two would cancel: 0.5 * 1 + 0.5 * -1 = 0. With the second one
    // negated first, the sum is 0.5 + 0.5 = 1.
    const Quaternionf cancelling =
        ScriptQuaternionLerp(Quaternionf(1.0f, 0.0f, 0.0f, 0.0f), Quaternionf(-1.0f, 0.0f, 0.0f, 0.0f), 0.5f);
    EXPECT_EQ(cancelling.x, 1.0f) << "the sign flip makes q and -q the same rotation";
    // A short quaternion converts as the identity.
    EXPECT_EQ(ScriptQuaternionToEulerRad(Quaternionf(0.0f, 0.0f, 0.0f, 1e-6f)), Vector3f::zero);
    // The factor is clamped to 0..1, so 2 acts as 1, and -1 acts as 0 and returns the first vector
    // exactly.
    EXPECT_EQ(ScriptVector3Slerp(Vector3f::xAxis, Vector3f::yAxis, 2.0f), ScriptVector3Slerp(Vector3f::xAxis, Vector3f::yAxis, 1.0f));
    EXPECT_EQ(ScriptVector3Slerp(Vector3f::xAxis, Vector3f::yAxis, -1.0f), Vector3f::xAxis);
}

// Runs the comparison in both its forms: the list, which gives a readable line per difference, and
// the yes-or-no check, which has to agree and stay silent.
TEST(MathValueTypes, ScriptLayoutsMatchTheEngineRecords)
{
    MonoImage* engine = GetTestMonoManager().GetEngineImage();
    ASSERT_NE(engine, nullptr);
    const std::vector<std::string> differences = FindScriptValueTypeLayoutDifferences(engine);
    // Non-fatal, so one run reports all the differences and not just the first.
    for (const std::string& difference : differences)
        ADD_FAILURE() << difference;
    // Opened only after the list was made, so the emptiness check below covers just what
    // CheckScriptValueTypeLayouts logs.
    LogCapture log;
    EXPECT_TRUE(CheckScriptValueTypeLayouts(engine));
    EXPECT_TRUE(log.Messages().empty());
}

TEST(MathValueTypes, AnImageWithoutTheValueTypesIsReportedNotTrusted)
{
    GetTestMonoManager();
    // The image that holds the test classes serves as the wrong one: it is a valid loaded image,
    // but it does not define the engine's value types.
    MonoImage* tests = mono_class_get_image(GetTestClass("MathCases"));
    LogCapture log;
    EXPECT_FALSE(CheckScriptValueTypeLayouts(tests));
    // The message has to name the type and say that it is absent, which tells a missing type from
    // one whose fields are laid out differently.
    EXPECT_TRUE(log.Contains("Script value type layout differs from the engine's: OvanaEngine.Vector3: not in the engine image"));
}
