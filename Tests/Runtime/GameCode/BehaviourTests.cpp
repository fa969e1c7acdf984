/*
 * Checks when a behaviour belongs to the three update lists, in which order members are called,
 * and how its enabled flag is stored and loaded. Tests build labelled behaviours through the
 * fixture, run the frame update list or a whole frame, and compare the shared event log with the
 * expected calls. RunUpdateList clears that log first, whereas RunFrame appends to it, so a test
 * that wants the events of a second frame alone must clear it by hand. Hooks attached to a
 * behaviour change the lists while they are being run.
 */
#include <algorithm>
#include <cstring>

#include <gtest/gtest.h>

#include "Runtime/Serialize/TypeTreeTransfer.h"
#include "Tests/Runtime/GameCode/GameCodeTestEnvironment.h"
#include "Tests/Runtime/Serialize/SerializeTestHelpers.h"

namespace
{
using Strings = std::vector<std::string>;

class BehaviourTest : public ::testing::Test, public GameCodeFixture
{
protected:
    // The recorded events that contain `fragment` (a method name, a label).
    static Strings EventsWith(const std::string& fragment)
    {
        // Matching is by substring and keeps the recorded order. The leading dot in a fragment
        // matters: ".Update" selects "b.Update" but not "b.LateUpdate", whereas "Update" would
        // select both.
        Strings selected;
        for (const std::string& event : Events())
            if (event.find(fragment) != std::string::npos)
                selected.push_back(event);
        return selected;
    }

    // Runs the frame update list alone: the fixed and late lists and the delayed calls stay
    // untouched, and the clock does not move.
    static void RunUpdateList()
    {
        Events().clear();
        GetBehaviourManager().Update();
    }
};

// ---- Joining and leaving ------------------------------------------------------------------
TEST_F(BehaviourTest, NewBehaviourIsEnabledAndJoinsOnlyOnAnActiveGameObject)
{
    RecordingBehaviour& onActive = MakeBehaviour(MakeGameObject(true), "active");
    RecordingBehaviour& onInactive = MakeBehaviour(MakeGameObject(false), "inactive");
    EXPECT_TRUE(onActive.GetEnabled());
    EXPECT_TRUE(onInactive.GetEnabled());
    EXPECT_TRUE(onActive.IsAddedToManager());
    // Membership needs both the enabled flag and an active game object; the flag alone is not
    // enough.
    EXPECT_FALSE(onInactive.IsAddedToManager());

    RunUpdateList();
    EXPECT_EQ(Events(), Strings({"active.Update"}));
}

TEST_F(BehaviourTest, EnablingOnAnInactiveGameObjectOnlyStoresTheFlagUntilActivation)
{
    GameObject& gameObject = MakeGameObject(false);
    RecordingBehaviour& behaviour = MakeBehaviour(gameObject, "b");
    behaviour.SetEnabled(false);
    behaviour.SetEnabled(true);
    EXPECT_TRUE(behaviour.GetEnabled());
    EXPECT_FALSE(behaviour.IsAddedToManager());
    // Toggling the flag on an inactive object must not reach the manager in either direction,
    // hence no removal for the disable and no add for the enable.
    EXPECT_EQ(behaviour.addCount, 0);
    EXPECT_EQ(behaviour.removeCount, 0);

    Activate(gameObject);
    EXPECT_TRUE(behaviour.IsAddedToManager());
    EXPECT_EQ(behaviour.addCount, 1);
    RunUpdateList();
    EXPECT_EQ(Events(), Strings({"b.Update"}));
}

TEST_F(BehaviourTest, DeactivatingTheGameObjectTakesTheBehaviourOutUntilItIsActiveAgain)
{
    GameObject& gameObject = MakeGameObject(true);
    RecordingBehaviour& behaviour = MakeBehaviour(gameObject, "b");
    gameObject.Deactivate(Component::kNormalDeactivate);
    EXPECT_FALSE(behaviour.IsAddedToManager());
    // Deactivation leaves the flag alone, which is how the later activation knows to put the
    // behaviour back.
    EXPECT_TRUE(behaviour.GetEnabled());
    RunUpdateList();
    EXPECT_TRUE(Events().empty());

    gameObject.Activate();
    EXPECT_TRUE(behaviour.IsAddedToManager());
    RunUpdateList();
    EXPECT_EQ(Events(), Strings({"b.Update"}));
}

TEST_F(BehaviourTest, EnabledStateChangesCallTheManagerOnlyOnAChange)
{
    RecordingBehaviour& behaviour = MakeBehaviour(MakeGameObject(true), "b");
    // This first add comes from attaching the behaviour to a game object that is already active.
    EXPECT_EQ(behaviour.addCount, 1);
    behaviour.SetEnabled(true);
    // The argument says the game object is active. The behaviour is enabled and already in the
    // lists, so there is nothing to change and the count stays at 1.
    behaviour.UpdateEnabledState(true);
    EXPECT_EQ(behaviour.addCount, 1);

    behaviour.SetEnabled(false);
    behaviour.SetEnabled(false);
    // Same argument as before, but now the flag is off, so an active game object must not bring
    // the behaviour back.
    behaviour.UpdateEnabledState(true);
    EXPECT_EQ(behaviour.removeCount, 1);
    EXPECT_FALSE(behaviour.IsAddedToManager());
    RunUpdateList();
    EXPECT_TRUE(Events().empty());

    behaviour.SetEnabled(true);
    EXPECT_EQ(behaviour.addCount, 2);
    // Deactivating the component directly takes it out of the lists like a disable does, but the
    // flag stays set.
    behaviour.Deactivate(Component::kNormalDeactivate);
    EXPECT_EQ(behaviour.removeCount, 2);
    EXPECT_TRUE(behaviour.GetEnabled());
    RunUpdateList();
    EXPECT_TRUE(Events().empty());
}

TEST_F(BehaviourTest, StoredDisabledBehaviourDoesNotJoinWhenLoaded)
{
    GameObject& gameObject = MakeGameObject(true);
    RecordingBehaviour& behaviour = MakeBehaviour(gameObject, "b");
    // Takes the behaviour out of the lists before the load, since it joined when it was attached.
    // Without this, the last check could not tell a behaviour that stayed from one that joined
    // again.
    behaviour.Deactivate(Component::kNormalDeactivate);

    // Component reference (file ID, path ID), then the flag and its padding.
    const uint8_t stored[] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    ByteVector bytes;
    bytes.assign(stored, stored + sizeof(stored));
    ReadFromBytes(behaviour, bytes, kTransferSkipsGameObjectComponentLinks);
    // The game object is still active at this point, so the flag that was just read is the only
    // thing keeping the behaviour out.
    behaviour.FinishLoad(0);
    EXPECT_FALSE(behaviour.GetEnabled());
    EXPECT_FALSE(behaviour.IsAddedToManager());
}

TEST_F(BehaviourTest, StoredFormIsTheEnabledByteAlignedToFour)
{
    RecordingBehaviour& behaviour = MakeBehaviour(MakeGameObject(false), "b");
    // With the component link skipped, the flag is the only stored field: one byte plus three of
    // padding makes 4.
    ByteVector bytes = WriteToBytes(behaviour, kTransferSkipsGameObjectComponentLinks);
    ASSERT_EQ(bytes.size(), 4u);
    EXPECT_EQ(bytes[0], 1);

    TypeTree tree;
    // No skip flag is passed here, so the tree lists the game object reference as well, giving two
    // children where the bytes above held one field.
    TypeTreeTransfer typeTree(tree, 0, nullptr, 0);
    typeTree.TransferRoot(behaviour, "Behaviour");
    ASSERT_EQ(tree.m_Children.size(), 2u);
    const TypeTree& enabled = tree.m_Children.back();
    EXPECT_EQ(tree.m_Children.front().m_Name, "m_GameObject");
    EXPECT_EQ(enabled.m_Name, "m_Enabled");
    EXPECT_EQ(enabled.m_Type, "UInt8");
    // The size covers the flag alone; the padding that follows is expressed by the align bit
    // checked below.
    EXPECT_EQ(enabled.m_ByteSize, 1);
    EXPECT_EQ(enabled.m_MetaFlag & 0x101u, 0x101u);
    EXPECT_NE(enabled.m_MetaFlag & kAlignBytesMetaFlag, 0u);
}

// ---- Order of the update lists ------------------------------------------------------------------
TEST_F(BehaviourTest, LowerExecutionOrderRunsFirstInAllThreeListsThenJoiningOrder)
{
    // The behaviours are made in an order that differs from the expected one. Sorting by -100, 0,
    // 0, 100 puts "early" first and "late" last, and the tie at 0 goes to "zero", which joined
    // before "zero2".
    GameObject& gameObject = MakeGameObject(true);
    MakeBehaviour(gameObject, "zero", 0);
    MakeBehaviour(gameObject, "late", 100);
    MakeBehaviour(gameObject, "early", -100);
    MakeBehaviour(gameObject, "zero2", 0);

    RunFrame();
    EXPECT_EQ(EventsWith(".FixedUpdate"),
              Strings({"early.FixedUpdate", "zero.FixedUpdate", "zero2.FixedUpdate", "late.FixedUpdate"}));
    EXPECT_EQ(EventsWith(".Update"), Strings({"early.Update", "zero.Update", "zero2.Update", "late.Update"}));
    EXPECT_EQ(EventsWith(".LateUpdate"),
              Strings({"early.LateUpdate", "zero.LateUpdate", "zero2.LateUpdate", "late.LateUpdate"}));
}

TEST_F(BehaviourTest, BehaviourEnabledDuringUpdateIsFirstUpdatedTheNextFrame)
{
    GameObject& gameObject = MakeGameObject(true);
    RecordingBehaviour& enabler = MakeBehaviour(gameObject, "enabler", 0);
    // A later execution order would otherwise be reached in this very run.
    RecordingBehaviour& enabled = MakeBehaviour(gameObject, "enabled", 50);
    // Disabled only after it joined, so it is out of the lists when the first run starts.
    enabled.SetEnabled(false);
    enabler.onUpdate = [&enabled] { enabled.SetEnabled(true); };

    RunUpdateList();
    EXPECT_EQ(Events(), Strings({"enabler.Update"}));
    RunUpdateList();
    EXPECT_EQ(Events(), Strings({"enabler.Update", "enabled.Update"}));
}

TEST_F(BehaviourTest, BehaviourDisabledInItsOwnUpdateIsNotCalledAgain)
{
    GameObject& gameObject = MakeGameObject(true);
    RecordingBehaviour& quitter = MakeBehaviour(gameObject, "quitter");
    MakeBehaviour(gameObject, "other");
    // The hook runs after the event is recorded, so the call that disables the behaviour is still
    // logged. The list has to survive losing the member it is calling and go on to "other".
    quitter.onUpdate = [&quitter] { quitter.SetEnabled(false); };

    RunFrame();
    EXPECT_EQ(EventsWith(".Update"), Strings({"quitter.Update", "other.Update"}));
    // Disabling leaves all three lists at once, so the late update of the same frame is already
    // skipped.
    EXPECT_EQ(EventsWith("quitter.LateUpdate"), Strings());
    Events().clear();
    RunFrame();
    EXPECT_EQ(EventsWith("quitter"), Strings());
}

TEST_F(BehaviourTest, BehaviourRemovedBeforeItsTurnIsSkippedAndReaddedOneWaitsForTheNextRun)
{
    GameObject& gameObject = MakeGameObject(true);
    RecordingBehaviour& first = MakeBehaviour(gameObject, "first");
    RecordingBehaviour& removed = MakeBehaviour(gameObject, "removed");
    RecordingBehaviour& readded = MakeBehaviour(gameObject, "readded");
    MakeBehaviour(gameObject, "last");
    // The list starts as first, removed, readded, last. Leaving and joining again puts "readded"
    // behind "last", and it counts as a new member that this run must not reach. The second run
    // therefore gives first, last, readded.
    first.onUpdate = [&] {
        removed.SetEnabled(false);
        readded.SetEnabled(false);
        readded.SetEnabled(true);
        first.onUpdate = nullptr;
    };

    RunUpdateList();
    EXPECT_EQ(Events(), Strings({"first.Update", "last.Update"}));
    RunUpdateList();
    EXPECT_EQ(Events(), Strings({"first.Update", "last.Update", "readded.Update"}));
}

TEST_F(BehaviourTest, BehaviourDestroyedDuringARunLeavesTheList)
{
    GameObject& gameObject = MakeGameObject(true);
    RecordingBehaviour& destroyer = MakeBehaviour(gameObject, "destroyer");
    MakeBehaviour(gameObject, "bystander");
    // Made outside the fixture so the test owns its destruction.
    RecordingBehaviour* victim = static_cast<RecordingBehaviour*>(
        CreateObjectFromClassID(RecordingBehaviour::kClassID, 0, kMemBaseObject, kCreateAndRegister));
    victim->label = "doomed";
    gameObject.AddComponentInternal(victim);
    // Detached before its destruction, so that the game object no longer lists a component that is
    // gone.
    gameObject.RemoveComponentAtIndex(gameObject.GetComponentIndex(victim));
    destroyer.onUpdate = [&] {
        DestroyEngineObject(victim);
        victim = nullptr;
        destroyer.onUpdate = nullptr;
    };

    RunUpdateList();
    EXPECT_EQ(Events(), Strings({"destroyer.Update", "bystander.Update"}));
    RunUpdateList();
    EXPECT_EQ(Events(), Strings({"destroyer.Update", "bystander.Update"}));
}

TEST(BehaviourManagerLifetime, DeletingAManagerUnlinksItsMembers)
{
    // The node is declared outside the inner scope so that it outlives the manager. It has no
    // behaviour, which is fine because no update runs; a node left linked would point into a dead
    // list.
    BehaviourListNode node(nullptr);
    {
        BehaviourManager manager;
        manager.AddBehaviour(node, 3);
        EXPECT_TRUE(node.IsInList());
    }
    EXPECT_FALSE(node.IsInList());
}

TEST_F(BehaviourTest, RejoiningWithAnotherExecutionOrderMovesTheBehaviour)
{
    GameObject& gameObject = MakeGameObject(true);
    MakeBehaviour(gameObject, "stays", 0);
    RecordingBehaviour& mover = MakeBehaviour(gameObject, "mover", 10);
    // Changing the field has no effect by itself, since the order is read when the nodes are
    // added. Adding nodes that are still linked must move them, not link them twice: "mover" goes
    // from 10 to -10, ahead of "stays" at 0, and is called once.
    mover.executionOrder = -10;
    mover.AddToManager();

    RunUpdateList();
    EXPECT_EQ(Events(), Strings({"mover.Update", "stays.Update"}));
}
}
