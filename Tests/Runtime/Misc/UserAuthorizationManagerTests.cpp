/*
 * Checks the life of an authorization request: granted at once, pending, refused as a second one,
 * or answered by a reply. Modes are bit masks, and bits 1 and 2 are granted from the start. The
 * caller owns one reference to each returned operation and must release it, while the manager
 * holds another for as long as the request is pending. The manager is a single shared object, so
 * the fixture resets it before and after each test.
 */
#include <gtest/gtest.h>

#include "Runtime/Misc/UserAuthorizationManager.h"
#include "SettingsTestEnvironment.h"
#include "Tests/TestSupport/LogCapture.h"

namespace
{
class UserAuthorizationTest : public ::testing::Test
{
protected:
    void SetUp() override { GetUserAuthorizationManager().Reset(); }
    void TearDown() override { GetUserAuthorizationManager().Reset(); }
    UserAuthorizationManager& manager = GetUserAuthorizationManager();
};

TEST_F(UserAuthorizationTest, ModesGrantedAtStartCompleteAtOnce)
{
    for (uint32_t mode : {1u, 2u, 3u})
    {
        AsyncOperation* operation = manager.RequestUserAuthorization(mode);
        EXPECT_TRUE(operation->IsDone()) << mode;
        // An operation that was never pending is done although its progress still reads 0.
        EXPECT_EQ(operation->GetProgress(), 0.0f);
        EXPECT_EQ(operation->GetReferenceCount(), 1);
        EXPECT_EQ(manager.GetAuthorizationRequest(), 0u);
        operation->Release();
    }
    EXPECT_TRUE(manager.HasUserAuthorization(3));
    EXPECT_FALSE(manager.HasUserAuthorization(4));
}

TEST_F(UserAuthorizationTest, ASecondPendingRequestIsRefused)
{
    AsyncOperation* first = manager.RequestUserAuthorization(4);
    EXPECT_FALSE(first->IsDone());
    // The caller's reference and the manager's.
    EXPECT_EQ(first->GetReferenceCount(), 2);

    LogCapture log;
    // The refused request gets an operation of its own that is already done, and the pending one
    // with mode 4 is left as it was.
    AsyncOperation* second = manager.RequestUserAuthorization(8);
    EXPECT_EQ(log.Count("A RequestUserAuthorization is already pending."), 1);
    EXPECT_TRUE(second->IsDone());
    EXPECT_FALSE(first->IsDone());
    EXPECT_EQ(manager.GetAuthorizationRequest(), 4u);
    second->Release();

    // The reply completes the operation and drops the manager's reference, taking the count from 2
    // to 1.
    manager.ReplyToUserAuthorizationRequest(true);
    EXPECT_TRUE(first->IsDone());
    EXPECT_EQ(first->GetReferenceCount(), 1);
    // 4 | 3 is 7: the new bit is added to the two granted at the start.
    EXPECT_TRUE(manager.HasUserAuthorization(4 | 3));
    EXPECT_FALSE(manager.HasUserAuthorization(8));
    first->Release();
}

TEST_F(UserAuthorizationTest, ARefusalCompletesTheRequestAndGrantsNothing)
{
    // Bit 1 is already granted, but bit 4 is not, so the request waits, and it keeps the whole
    // mask: 4 | 1 = 5.
    AsyncOperation* operation = manager.RequestUserAuthorization(4 | 1);
    EXPECT_EQ(manager.GetAuthorizationRequest(), 5u);
    manager.ReplyToUserAuthorizationRequest(false, true);
    EXPECT_TRUE(operation->IsDone());
    EXPECT_EQ(manager.GetAuthorizationRequest(), 0u);
    EXPECT_FALSE(manager.HasUserAuthorization(4));
    // A refusal takes nothing away: bit 1 stays granted.
    EXPECT_TRUE(manager.HasUserAuthorization(1));
    operation->Release();
    // A new request can be made now.
    AsyncOperation* again = manager.RequestUserAuthorization(4);
    EXPECT_FALSE(again->IsDone());
    manager.ReplyToUserAuthorizationRequest(true);
    again->Release();
}

int gResumed = 0;
int gCleaned = 0;
void CountResume(Object*, void*)
{
    ++gResumed;
}
void CountCleanup(void*)
{
    ++gCleaned;
}

TEST_F(UserAuthorizationTest, AReplyResumesTheWaitingCoroutine)
{
    // The counters are globals, because the callbacks are plain functions, and have to start from
    // zero here.
    gResumed = gCleaned = 0;
    Object* behaviour = CreateObjectFromClassID(kEditorExtensionClassID, 0, kMemBaseObject, kCreateAndRegister);
    AsyncOperation* operation = manager.RequestUserAuthorization(16);
    operation->SetCoroutineCallback(&CountResume, behaviour, nullptr, &CountCleanup);
    // Takes the reference a waiting coroutine would hold, which is why there are two releases
    // below.
    operation->Retain();
    manager.ReplyToUserAuthorizationRequest(true);
    EXPECT_EQ(gResumed, 1);
    EXPECT_EQ(gCleaned, 1);
    operation->Release(); // the coroutine's
    operation->Release(); // the caller's
    DestroyEngineObject(behaviour);
}
} // namespace

namespace
{
int CountGameObjects()
{
    // With no output vector the search only returns the number of objects found.
    return Object::FindObjectsOfType(1, nullptr);
}

TEST_F(UserAuthorizationTest, TheDialogLivesFromTheRequestUntilTheEventAfterTheReply)
{
    LogCapture log; // the dialog's components are not built in this test
    const int before = CountGameObjects();
    // With no request pending, asking for the dialog creates nothing.
    EXPECT_EQ(manager.GetAuthorizationDialog(), nullptr);
    EXPECT_EQ(CountGameObjects(), before);

    AsyncOperation* operation = manager.RequestUserAuthorization(4);
    manager.GetAuthorizationDialog();
    ASSERT_EQ(CountGameObjects(), before + 1);
    std::vector<Object*> gameObjects;
    Object::FindObjectsOfType(1, &gameObjects);
    int hidden = 0;
    // Exactly one game object may have hide flags of 1, and that is the dialog's.
    for (Object* object : gameObjects)
        hidden += object->GetHideFlags() == 1 ? 1 : 0;
    EXPECT_EQ(hidden, 1);
    // Later events reuse it.
    manager.GetAuthorizationDialog();
    EXPECT_EQ(CountGameObjects(), before + 1);

    manager.ReplyToUserAuthorizationRequest(false);
    // The reply itself leaves the dialog's object alive; the next call for the dialog destroys it
    // and returns null.
    EXPECT_EQ(CountGameObjects(), before + 1);
    EXPECT_EQ(manager.GetAuthorizationDialog(), nullptr);
    EXPECT_EQ(CountGameObjects(), before);
    operation->Release();
}
} // namespace
