#pragma once
// The behaviour update lists: one manager each for Update, FixedUpdate and
// LateUpdate. Each keeps, per script execution order (ascending), an active
// list and a to-add list of intrusive nodes. Joining always goes to the to-add
// list, so a behaviour that joins during a run is first called in the next
// run; leaving is ListNode::RemoveFromList on the behaviour's node.
//
// Sections: the managers; the three instances.
//
// Player loop use: GetFixedBehaviourManager().Update() once per fixed step,
// GetBehaviourManager().Update() for Update, GetLateBehaviourManager().Update()
// for LateUpdate.

#include <cstdint>
#include <functional>
#include <map>

#include "Runtime/Allocator/STLAllocator.h"
#include "Runtime/Utilities/LinkedList.h"

class Behaviour;
using BehaviourListNode = ListNode<Behaviour>;

// ---- The managers ---------------------------------------------------------------------
class BaseBehaviourManager
{
public:
    BaseBehaviourManager() {}
    // Unlinks every node, so no behaviour keeps a link into freed lists.
    virtual ~BaseBehaviourManager();
    BaseBehaviourManager(const BaseBehaviourManager&) = delete;
    BaseBehaviourManager& operator=(const BaseBehaviourManager&) = delete;

    // Runs the per-list call on every behaviour in the lists.
    virtual void Update() = 0;

    // Appends the node, taken out of any list it is in, to the to-add list of
    // the execution order. Allocates only the first time an order is seen.
    void AddBehaviour(BehaviourListNode& node, int executionOrder);

protected:
    void RunBehaviours(void (Behaviour::*call)());

private:
    struct Lists
    {
        Lists()
        {
            BehaviourListNode::InitializeHead(active);
            BehaviourListNode::InitializeHead(toAdd);
        }
        BehaviourListNode active;
        BehaviourListNode toAdd;
    };
    using ListMap = std::map<int32_t, Lists, std::less<int32_t>, STLAllocator<std::pair<const int32_t, Lists>>>;

    ListMap m_Lists;
};

class BehaviourManager : public BaseBehaviourManager
{
public:
    void Update() override;
};

class FixedBehaviourManager : public BaseBehaviourManager
{
public:
    void Update() override;
};

class LateBehaviourManager : public BaseBehaviourManager
{
public:
    void Update() override;
};

// ---- The three instances -------------------------------------------------------------------
// Made by Behaviour's class start-up, deleted by its clean-up.
BaseBehaviourManager& GetBehaviourManager();
BaseBehaviourManager& GetFixedBehaviourManager();
BaseBehaviourManager& GetLateBehaviourManager();
void CreateBehaviourManagers();
void DestroyBehaviourManagers();
