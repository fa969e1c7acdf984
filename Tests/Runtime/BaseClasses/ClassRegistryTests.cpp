/*
 * Checks the class registry against the tree that the real classes and the doubles form together:
 * ancestry, names, lists of derived classes, creation by ID and the handling of repeated
 * registration. The tests read one process-wide registry, so those that register something either
 * have it refused or empty their record again. Class IDs are written as plain numbers, which pins
 * the values themselves and not just the constants.
 */
#include <gtest/gtest.h>

#include "ClassDoubles.h"
#include "ObjectModelTestEnvironment.h"
#include "Runtime/BaseClasses/EditorExtension.h"
#include "Tests/TestSupport/LogCapture.h"

TEST(ClassRegistry, DerivedFromTable)
{
    // Ancestry covers the whole chain, here 23 to 25 to 2 to 0, and runs one way only. Each class
    // also counts as derived from itself, which the loop checks for every registered class.
    EXPECT_TRUE(Object::IsDerivedFromClassID(4, 2));
    EXPECT_FALSE(Object::IsDerivedFromClassID(2, 4));
    EXPECT_TRUE(Object::IsDerivedFromClassID(23, 25));
    EXPECT_TRUE(Object::IsDerivedFromClassID(23, 2));
    EXPECT_TRUE(Object::IsDerivedFromClassID(23, 0));
    EXPECT_FALSE(Object::IsDerivedFromClassID(5, 3));
    std::vector<int> all;
    Object::FindAllDerivedClasses(0, all, false);
    for (int c : all)
        EXPECT_TRUE(Object::IsDerivedFromClassID(c, c)) << c;
}

// Class IDs from files may be anything; the test must not read outside the table.
TEST(ClassRegistry, DerivedFromTestRefusesIDsOutsideTheTable)
{
    // Both arguments are tried out of range. 221 equals GetMaximumClassID(), so it is the first
    // index past the table. The smallest int is written as a subtraction because its digits alone
    // do not fit an int.
    const int cases[][2] = {{-1, 0}, {0, -1}, {221, 0}, {0, 221}, {100000, 2}, {2, 100000}, {-2147483647 - 1, 2}};
    for (const auto& c : cases)
        EXPECT_FALSE(Object::IsDerivedFromClassID(c[0], c[1])) << c[0] << "," << c[1];
    EXPECT_EQ(GetMaximumClassID(), 221);
}

TEST(ClassRegistry, FindAllDerivedClassesOfBehaviour)
{
    std::vector<int> concrete;
    Object::FindAllDerivedClasses(8, concrete, true);
    // Results come in ascending class ID order. The flag leaves out abstract classes, here 8
    // itself and 180, yet 81 and 82 below 180 are still found.
    EXPECT_EQ(concrete, (std::vector<int>{20, 81, 82, 92, 95, 108, 111, 114, 119, 124}));
    std::vector<int> all;
    Object::FindAllDerivedClasses(8, all, false);
    EXPECT_EQ(all, (std::vector<int>{8, 20, 81, 82, 92, 95, 108, 111, 114, 119, 124, 180}));
}

// Object itself comes in through its derived classes' register functions.
TEST(ClassRegistry, EveryListedClassIsRegistered)
{
    std::vector<int> all;
    Object::FindAllDerivedClasses(0, all, false);
    // The double table supplies 62 of these classes and the engine's own classes the other ten.
    EXPECT_EQ(all.size(), 72u);
    EXPECT_EQ(all.front(), 0);
    EXPECT_EQ(all.back(), 207);
}

TEST(ClassRegistry, NamesAndSuperClasses)
{
    EXPECT_EQ(Object::StringToClassID("Transform"), 4);
    EXPECT_EQ(Object::StringToClassID("transform"), -1);
    EXPECT_EQ(Object::StringToClassID(std::string("NotificationManager")), 52);
    EXPECT_EQ(ClassIDToString(130), "NamedObject");
    EXPECT_EQ(ClassIDToString(7), "");
    // The root is its own super class here, while its record has a null base. A loop that climbs
    // by ID has to stop at 0, as in 52, 6, 9, 0.
    EXPECT_EQ(Object::GetSuperClassID(0), 0);
    EXPECT_EQ(Object::GetSuperClassID(1), 18);
    EXPECT_EQ(Object::GetSuperClassID(52), 6);
    EXPECT_EQ(Object::GetSuperClassID(6), 9);
    EXPECT_EQ(Object::GetSuperClassID(9), 0);
    const RTTI* object = ClassIDToRTTI(0);
    ASSERT_NE(object, nullptr);
    EXPECT_TRUE(object->isAbstract);
    EXPECT_EQ(object->base, nullptr);
}

TEST(ClassRegistry, AbstractAndUnknownClassesCreateNothingAndTakeNoID)
{
    ScopedObject before(18);
    EXPECT_EQ(CreateObjectFromClassID(25, 0, kMemBaseObject, kCreateAndRegister), nullptr);
    EXPECT_EQ(CreateObjectFromClassID(7, 0, kMemBaseObject, kCreateAndRegister), nullptr);
    EXPECT_EQ(CreateObjectFromClassID(100000, 0, kMemBaseObject, kCreateAndRegister), nullptr);
    ScopedObject after(18);
    // Runtime IDs go down by two, so a gap of one step shows that the three failed creations took
    // none. Had each used an ID, the gap would be 8.
    EXPECT_EQ(after.get()->GetInstanceID(), before.get()->GetInstanceID() - 2);
}

TEST(ClassRegistry, SecondRegistrationOfAClassIDIsReportedAndKeepsFirstRecord)
{
    const RTTI* first = ClassIDToRTTI(18);
    LogCapture log;
    EXPECT_EQ(RegisterClass_EditorExtension(), 18);
    EXPECT_TRUE(log.Contains("ClassID: 18 is already registered. ClassID's have to be unique"));
    // The caller gets the existing record back, and neither the new name nor the new base is taken
    // over.
    EXPECT_EQ(RegisterNativeClass(18, 0, "Other", 8, nullptr, true), first);
    EXPECT_EQ(ClassIDToString(18), "EditorExtension");
    EXPECT_EQ(Object::StringToClassID("Other"), -1);
}

TEST(ClassRegistry, DynamicCastFollowsTheDerivedFromTable)
{
    ScopedObject transform(4);
    EXPECT_EQ(DynamicCast<Component>(transform.get()), transform.get());
    EXPECT_EQ(DynamicCast<GameObject>(transform.get()), nullptr);
    EXPECT_EQ(DynamicCast<Component>(static_cast<Object*>(nullptr)), nullptr);
}

namespace
{
// The registry takes plain function pointers with no context argument, so the counts have to live
// outside the test.
int gInitializeCalls = 0;
int gGraphicsCalls = 0;
void CountInitialize()
{
    ++gInitializeCalls;
}
void CountGraphics()
{
    ++gGraphicsCalls;
}
}

// Repeatable in one process: the counts start again, and the record is
// emptied afterwards (that overwrite is reported, inside the capture), so
// the next run's registration is not a second one.
TEST(ClassRegistry, InitializeFunctionsRunPerRecord)
{
    gInitializeCalls = 0;
    gGraphicsCalls = 0;
    LogCapture log;
    // 219 is free in this program.
    RegisterInitializeClass(219, nullptr, &CountInitialize, &CountGraphics, nullptr);
    // Has to come before the record is emptied, since that second registration logs this very
    // message.
    EXPECT_FALSE(log.Contains("ClassID: 219 is already registered"));
    CallClassInitializeFunctions();
    CallClassGraphicsInitializeFunctions();
    RegisterInitializeClass(219, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(gInitializeCalls, 1);
    EXPECT_EQ(gGraphicsCalls, 1);
    // An initialize record alone does not make 219 a class.
    EXPECT_EQ(ClassIDToRTTI(219), nullptr);
}
