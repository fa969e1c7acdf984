/*
 * Keeps a behaviour's place in its manager in step with two conditions: its own enabled byte and
 * its game object's activity. SetEnabled, FinishLoad and Deactivate each work out the activity and
 * hand it to UpdateEnabledState, which compares the result with the stored flag and calls the
 * subclass's add or remove hook only on a change.
 */
#include "Runtime/GameCode/Behaviour.h"

#include "Runtime/GameCode/BehaviourManager.h"
#include "Runtime/Serialize/ReferenceRemapTransfer.h"
#include "Runtime/Serialize/StreamReadTransfer.h"
#include "Runtime/Serialize/StreamWriteTransfer.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"

// The class's start-up creates the three update lists; its clean-up deletes them.
IMPLEMENT_OBJECT_CLASS_FULL(Behaviour, kAbstractClass, &CreateBehaviourManagers, nullptr, &DestroyBehaviourManagers)
IMPLEMENT_OBJECT_SERIALIZE(Behaviour)

Behaviour::Behaviour(MemoryLabel label, ObjectCreationMode mode)
    : Component(label, mode), m_Enabled(1), m_IsAddedToManager(false)
{
}

void Behaviour::UpdateEnabledState(bool active)
{
    const bool shouldBeAdded = active && m_Enabled != 0;
    if (shouldBeAdded == m_IsAddedToManager)
        return;
    // The flag changes first, so a manager callback that asks sees the new state.
    m_IsAddedToManager = shouldBeAdded;
    if (shouldBeAdded)
        AddToManager();
    else
        RemoveFromManager();
}

void Behaviour::SetEnabled(bool enabled)
{
    if (GetEnabled() == enabled)
        return;
    // Stored before the update, which reads this byte; the other order would compare against the
    // old setting.
    m_Enabled = enabled ? 1 : 0;
    GameObject* gameObject = GetGameObjectPtr();
    UpdateEnabledState(gameObject != nullptr && gameObject->IsActive());
}

void Behaviour::FinishLoad(int mode)
{
    Super::FinishLoad(mode);
    GameObject* gameObject = GetGameObjectPtr();
    // Loading writes the enabled byte directly, without SetEnabled, so the manager is joined or
    // left here.
    UpdateEnabledState(gameObject != nullptr && gameObject->IsActive());
}

void Behaviour::Deactivate(int)
{
    // Leaves the enabled byte alone, so a later update with an active object can join again.
    UpdateEnabledState(false);
}
