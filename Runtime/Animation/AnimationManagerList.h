#pragma once
// One of the animation manager's lists: the components a pass updates, in
// the order they joined, packed in one array of addresses. A pass reads the
// components that come next straight from the array and asks for their
// memory while it updates the current one; a linked list would make it wait
// on each component's memory only to learn which component follows.
//
// A component that leaves leaves a hole, so no slot moves while a pass
// walks: one that leaves during a pass is not reached again, and one that
// joins lands past the pass's end and waits for the next. Holes close when
// no pass walks, keeping the order.

#include <cstddef>
#include <vector>

class Animation;
class AnimationManagerList;

// A component's place: the list that holds it and its slot there.
struct AnimationListPlace
{
    AnimationManagerList* list = nullptr;
    std::size_t slot = 0;
};

class AnimationManagerList
{
public:
    AnimationManagerList() = default;
    AnimationManagerList(const AnimationManagerList&) = delete;
    AnimationManagerList& operator=(const AnimationManagerList&) = delete;
    // The components' places are cleared, so none points into a dead list.
    ~AnimationManagerList() { clear(); }

    // Leaves whatever list holds the component and joins this one at the end.
    void push_back(Animation& animation);
    // Leaves whatever list holds the component; nothing if none does.
    static void Remove(Animation& animation);
    void clear();
    bool empty() const { return m_Count == 0; }
    std::size_t size() const { return m_Count; }

    // ---- A pass ----
    // Between these, slots are only added (past the end) or emptied.
    void BeginPass();
    void EndPass();
    std::size_t GetSlotCount() const { return m_Slots.size(); }
    // Null for a hole.
    Animation* GetSlot(std::size_t slot) const { return m_Slots[slot]; }

private:
    void CloseHoles();

    std::vector<Animation*> m_Slots;
    std::size_t m_Count = 0;
    int m_Passes = 0;
};
