/*
 * Calls Update, FixedUpdate or LateUpdate on the listed behaviours, in ascending execution order.
 * The three managers differ only in the member function they pass to RunBehaviours, which merges
 * the waiting nodes into the active lists and then drains each list through a temporary one.
 * CreateBehaviourManagers must have run before a getter is used.
 */
#include "Runtime/GameCode/BehaviourManager.h"

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/GameCode/Behaviour.h"

BaseBehaviourManager::~BaseBehaviourManager()
{
    for (auto& entry : m_Lists)
    {
        BehaviourListNode::Clear(entry.second.active);
        BehaviourListNode::Clear(entry.second.toAdd);
    }
}

void BaseBehaviourManager::AddBehaviour(BehaviourListNode& node, int executionOrder)
{
    // The first use of an order creates its entry with both heads initialised. Map entries do not
    // move when others are added, so linked nodes keep valid neighbours.
    Lists& lists = m_Lists[executionOrder];
    BehaviourListNode::InsertBefore(lists.toAdd, node);
}

void BaseBehaviourManager::RunBehaviours(void (Behaviour::*call)())
{
    // Merges every order before the first call. Merging inside the second loop would let a
    // behaviour called at order 0 add one at order 50 that still ran in this run.
    for (auto& entry : m_Lists)
        BehaviourListNode::AppendList(entry.second.active, entry.second.toAdd);

    // Each order's members move back to the active list one by one just before
    // their call: whoever leaves during the run is simply unlinked from
    // whichever list holds it, and whoever joins waits in the to-add list.
    for (auto& entry : m_Lists)
    {
        BehaviourListNode& active = entry.second.active;
        BehaviourListNode pending;
        BehaviourListNode::InitializeHead(pending);
        BehaviourListNode::SwapLists(active, pending);
        while (!BehaviourListNode::IsEmpty(pending))
        {
            // Read afresh from the head each turn, because the previous call may have unlinked any
            // node, including the one that was next.
            BehaviourListNode& node = *pending.GetNext();
            BehaviourListNode::InsertBefore(active, node);
            (node.GetData()->*call)();
        }
    }
}

void BehaviourManager::Update()
{
    RunBehaviours(&Behaviour::Update);
}

void FixedBehaviourManager::Update()
{
    RunBehaviours(&Behaviour::FixedUpdate);
}

void LateBehaviourManager::Update()
{
    RunBehaviours(&Behaviour::LateUpdate);
}

// ---- The three instances -------------------------------------------------------------------
namespace
{
BehaviourManager* gBehaviourManager = nullptr;
FixedBehaviourManager* gFixedBehaviourManager = nullptr;
LateBehaviourManager* gLateBehaviourManager = nullptr;
}

BaseBehaviourManager& GetBehaviourManager()
{
    return *gBehaviourManager;
}

BaseBehaviourManager& GetFixedBehaviourManager()
{
    return *gFixedBehaviourManager;
}

BaseBehaviourManager& GetLateBehaviourManager()
{
    return *gLateBehaviourManager;
}

void CreateBehaviourManagers()
{
    // The three managers are made and deleted together, so testing one covers all.
    if (gBehaviourManager != nullptr)
        return;
    gBehaviourManager = OVANA_NEW(BehaviourManager, kMemBaseObject);
    gFixedBehaviourManager = OVANA_NEW(FixedBehaviourManager, kMemBaseObject);
    gLateBehaviourManager = OVANA_NEW(LateBehaviourManager, kMemBaseObject);
}

void DestroyBehaviourManagers()
{
    OVANA_DELETE(gBehaviourManager, kMemBaseObject);
    OVANA_DELETE(gFixedBehaviourManager, kMemBaseObject);
    OVANA_DELETE(gLateBehaviourManager, kMemBaseObject);
    gBehaviourManager = nullptr;
    gFixedBehaviourManager = nullptr;
    gLateBehaviourManager = nullptr;
}
