// The step's reports as messages: which pairs report at all (the sides'
// handlers), the order and receivers of the collision messages, and the
// receivers of a trigger on a rigidbody's child.
#include <algorithm>

#include "DynamicsTestEnvironment.h"
#include "Runtime/Dynamics/BoxCollider.h"
#include "Runtime/Dynamics/SphereCollider.h"
#include "Runtime/Misc/GameObjectUtility.h"

namespace
{
class CollisionReportTest : public DynamicsFixture
{
protected:
    CollisionReportTest() { HeardMessages().clear(); }

    template <class T>
    static T& Add(GameObject& gameObject)
    {
        std::string error;
        Component* added = AddComponentByName(gameObject, T::GetClassStringStatic(), error);
        EXPECT_NE(added, nullptr) << error;
        return *static_cast<T*>(added);
    }

    // A static slab whose top is at y 0, and a box body resting just above it.
    Rigidbody& BodyOnSlab(std::uint32_t bodyMask, std::uint32_t slabMask)
    {
        GameObject& slab = CreateGameObject("Slab", "Transform", nullptr);
        FindComponent<Transform>(slab)->SetPosition(Vector3f(0.0f, -0.5f, 0.0f));
        Add<BoxCollider>(slab).SetSize(Vector3f(10.0f, 1.0f, 10.0f));
        AddCollisionListener(slab, slabMask);
        Rigidbody& body = MakeBody("Crate", Vector3f(0.0f, 0.52f, 0.0f));
        Add<BoxCollider>(body.GetGameObject());
        AddCollisionListener(body.GetGameObject(), bodyMask);
        return body;
    }

    static int Count(const std::string& line)
    {
        return int(std::count(HeardMessages().begin(), HeardMessages().end(), line));
    }
};
} // namespace

TEST_F(CollisionReportTest, NoCollisionHandlerOnEitherSideReportsNothing)
{
    BodyOnSlab(0, 0);
    Steps(20);
    EXPECT_TRUE(HeardMessages().empty());
}

TEST_F(CollisionReportTest, StayOnOneSideSendsEnterAndStayToBothFirstThenExitToBoth)
{
    Rigidbody& body = BodyOnSlab(1, 0);
    int steps = 0;
    while (HeardMessages().empty() && steps++ < 30)
        physics->FixedUpdate();
    // The first touch: events 2 | 8, enter to both sides, then stay to both.
    ASSERT_EQ(HeardMessages().size(), 4u);
    EXPECT_EQ(HeardMessages()[0].substr(HeardMessages()[0].find(' ') + 1, 16), "OnCollisionEnter");
    EXPECT_EQ(HeardMessages()[1].substr(HeardMessages()[1].find(' ') + 1, 16), "OnCollisionEnter");
    EXPECT_EQ(Count("Crate OnCollisionStay A") + Count("Crate OnCollisionStay B"), 1);
    EXPECT_EQ(Count("Slab OnCollisionStay A") + Count("Slab OnCollisionStay B"), 1);
    // Side A is told with swapped 0, side B with swapped 1.
    EXPECT_EQ(Count("Crate OnCollisionEnter A") + Count("Slab OnCollisionEnter A"), 1);

    HeardMessages().clear();
    physics->FixedUpdate();
    EXPECT_EQ(Count("Crate OnCollisionStay A") + Count("Crate OnCollisionStay B"), 1);
    EXPECT_EQ(Count("Crate OnCollisionEnter A") + Count("Crate OnCollisionEnter B"), 0);

    HeardMessages().clear();
    TransformOf(body).SetPosition(Vector3f(0.0f, 20.0f, 0.0f));
    physics->FixedUpdate();
    EXPECT_EQ(Count("Crate OnCollisionExit A") + Count("Crate OnCollisionExit B"), 1);
    EXPECT_EQ(Count("Slab OnCollisionExit A") + Count("Slab OnCollisionExit B"), 1);
}

TEST_F(CollisionReportTest, EnterOrExitHandlersAloneGetNoStay)
{
    BodyOnSlab(2, 0);
    Steps(5);
    EXPECT_EQ(Count("Crate OnCollisionEnter A") + Count("Crate OnCollisionEnter B"), 1);
    EXPECT_EQ(Count("Crate OnCollisionStay A") + Count("Crate OnCollisionStay B"), 0);
}

TEST_F(CollisionReportTest, ATriggerOnARigidbodysChildTellsTheChildTheBodyAndTheOther)
{
    GameObject& wall = CreateGameObject("Wall", "Transform", nullptr);
    Add<BoxCollider>(wall);
    AddCollisionListener(wall, 0);
    Rigidbody& body = MakeBody("Crate", Vector3f(0.0f, 0.0f, 3.0f));
    body.SetUseGravity(false);
    AddCollisionListener(body.GetGameObject(), 0);
    GameObject& handle = CreateGameObject("Handle", "Transform", nullptr);
    FindComponent<Transform>(handle)->SetParent(&TransformOf(body));
    FindComponent<Transform>(handle)->SetPosition(Vector3f(0.0f, 0.0f, 0.6f));
    SphereCollider& trigger = Add<SphereCollider>(handle);
    trigger.SetIsTrigger(true);
    AddCollisionListener(handle, 0);
    ASSERT_EQ(trigger.GetRigidbody(), &body);

    physics->FixedUpdate();
    EXPECT_EQ(HeardMessages(), (std::vector<std::string>{"Handle OnTriggerEnter Wall", "Wall OnTriggerEnter Handle",
                                                          "Crate OnTriggerEnter Wall"}));
    HeardMessages().clear();
    physics->FixedUpdate();
    EXPECT_EQ(Count("Handle OnTriggerStay Wall"), 1);
    HeardMessages().clear();
    TransformOf(body).SetPosition(Vector3f(0.0f, 0.0f, 30.0f));
    physics->FixedUpdate();
    EXPECT_EQ(Count("Handle OnTriggerExit Wall"), 1);
    EXPECT_EQ(Count("Crate OnTriggerExit Wall"), 1);
}

// A kinematic body's trigger meets static colliders (the giant's hit box
// under its kinematic body sweeps through units that have no body), while
// its solid colliders still pass static ones without a contact report.
TEST_F(CollisionReportTest, AKinematicBodysTriggerMeetsAStaticColliderItsSolidColliderDoesNot)
{
    GameObject& wall = CreateGameObject("Wall", "Transform", nullptr);
    Add<BoxCollider>(wall);
    AddCollisionListener(wall, 1);
    Rigidbody& body = MakeBody("Crate", Vector3f(0.0f, 0.0f, 0.4f));
    body.SetIsKinematic(true);
    Add<BoxCollider>(body.GetGameObject());
    AddCollisionListener(body.GetGameObject(), 1);
    GameObject& handle = CreateGameObject("Handle", "Transform", nullptr);
    FindComponent<Transform>(handle)->SetParent(&TransformOf(body));
    FindComponent<Transform>(handle)->SetPosition(Vector3f(0.0f, 0.0f, 10.0f));
    SphereCollider& trigger = Add<SphereCollider>(handle);
    trigger.SetIsTrigger(true);
    AddCollisionListener(handle, 0);

    // The solid box overlaps the wall from the start: no contact either way.
    Steps(3);
    EXPECT_TRUE(HeardMessages().empty());
    // The body moves so that its trigger reaches the wall.
    TransformOf(body).SetPosition(Vector3f(0.0f, 0.0f, -10.0f));
    physics->FixedUpdate();
    EXPECT_EQ(Count("Handle OnTriggerEnter Wall"), 1);
    EXPECT_EQ(Count("Wall OnTriggerEnter Handle"), 1);
    EXPECT_EQ(Count("Crate OnTriggerEnter Wall"), 1);
    EXPECT_EQ(Count("Crate OnCollisionEnter A") + Count("Crate OnCollisionEnter B"), 0);
    HeardMessages().clear();
    // A trigger turned off leaves.
    trigger.SetEnabled(false);
    physics->FixedUpdate();
    EXPECT_EQ(Count("Wall OnTriggerEnter Handle") + Count("Wall OnTriggerStay Handle"), 0);
}

// A body's child shapes stay told apart after one of them goes: the compound
// moves its last child into the freed slot, and a report names the child it
// found (the giant's hit box turned off at start left its zones' and
// weapons' contacts reported under each other's names).
TEST_F(CollisionReportTest, AfterAChildShapeGoesEachTriggerReportsUnderItsOwnName)
{
    GameObject& wall = CreateGameObject("Wall", "Transform", nullptr);
    FindComponent<Transform>(wall)->SetPosition(Vector3f(0.0f, 0.0f, 20.0f));
    Add<BoxCollider>(wall);
    AddCollisionListener(wall, 0);
    Rigidbody& body = MakeBody("Crate", Vector3f(0.0f, 0.0f, 0.0f));
    body.SetIsKinematic(true);
    body.SetUseGravity(false);
    AddCollisionListener(body.GetGameObject(), 0);
    // Three triggers ahead of the body at 2, 6 and 10; the wall is 20 ahead.
    std::vector<SphereCollider*> triggers;
    for (const char* name : {"First", "Middle", "Last"})
    {
        GameObject& part = CreateGameObject(name, "Transform", nullptr);
        FindComponent<Transform>(part)->SetParent(&TransformOf(body));
        FindComponent<Transform>(part)->SetPosition(Vector3f(0.0f, 0.0f, 2.0f + 4.0f * float(triggers.size())));
        SphereCollider& trigger = Add<SphereCollider>(part);
        trigger.SetIsTrigger(true);
        AddCollisionListener(part, 0);
        triggers.push_back(&trigger);
    }
    physics->FixedUpdate();
    triggers[0]->SetEnabled(false);
    physics->FixedUpdate();
    HeardMessages().clear();
    // Only the middle trigger reaches the wall: the body moves to 14 ahead.
    TransformOf(body).SetPosition(Vector3f(0.0f, 0.0f, 13.6f));
    physics->FixedUpdate();
    EXPECT_EQ(Count("Middle OnTriggerEnter Wall"), 1);
    EXPECT_EQ(Count("Wall OnTriggerEnter Middle"), 1);
    EXPECT_EQ(Count("Last OnTriggerEnter Wall") + Count("Wall OnTriggerEnter Last"), 0);
}
