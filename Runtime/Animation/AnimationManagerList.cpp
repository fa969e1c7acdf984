/*
 * Keeps each component's stored place and its slot in the array in step: joining writes both,
 * leaving empties both, and packing renumbers the places. A component is in one list at most, so
 * Remove finds the list through the place.
 */
#include "Runtime/Animation/AnimationManagerList.h"

#include "Runtime/Animation/Animation.h"

void AnimationManagerList::push_back(Animation& animation)
{
    // A component already in this list therefore moves to its end.
    Remove(animation);
    AnimationListPlace& place = animation.GetManagerPlace();
    place.list = this;
    place.slot = m_Slots.size();
    m_Slots.push_back(&animation);
    ++m_Count;
}

void AnimationManagerList::Remove(Animation& animation)
{
    AnimationListPlace& place = animation.GetManagerPlace();
    AnimationManagerList* list = place.list;
    if (list == nullptr)
        return;
    list->m_Slots[place.slot] = nullptr;
    --list->m_Count;
    place = AnimationListPlace();
    // Many components leaving one by one (a scene unloading) close the holes
    // a few times, not once per component.
    if (list->m_Passes == 0 && list->m_Slots.size() > 2 * list->m_Count)
        list->CloseHoles();
}

void AnimationManagerList::clear()
{
    for (Animation* animation : m_Slots)
        if (animation != nullptr)
            animation->GetManagerPlace() = AnimationListPlace();
    m_Slots.clear();
    m_Count = 0;
}

void AnimationManagerList::BeginPass()
{
    // A nested pass must not pack, as the outer one is still counting slots.
    if (m_Passes == 0 && m_Slots.size() != m_Count)
        CloseHoles();
    ++m_Passes;
}

void AnimationManagerList::EndPass() { --m_Passes; }

void AnimationManagerList::CloseHoles()
{
    std::size_t kept = 0;
    for (Animation* animation : m_Slots)
    {
        if (animation == nullptr)
            continue;
        // kept never passes the slot being read, so packing in place overwrites nothing unread.
        animation->GetManagerPlace().slot = kept;
        m_Slots[kept++] = animation;
    }
    m_Slots.resize(kept);
}
