#pragma once
// Behaviour: the base of every component that can be switched on and off. A
// behaviour takes part in per-frame work only while it is enabled and its game
// object is active; it then is in its manager (AddToManager) and leaves it
// (RemoveFromManager) when either condition ends.
//
// Sections: Behaviour; transfer.

#include <cstdint>

#include "Runtime/BaseClasses/GameObject.h"

// ---- Behaviour ------------------------------------------------------------------------
class Behaviour : public Component
{
    DECLARE_OBJECT_CLASS(Behaviour, kBehaviourClassID, Component)
public:
    Behaviour(MemoryLabel label, ObjectCreationMode mode);
    ~Behaviour() override {}

    DECLARE_OBJECT_SERIALIZE()

    // Called by the update lists; scripts override them.
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    virtual void SetEnabled(bool enabled);
    virtual void AddToManager() = 0;
    virtual void RemoveFromManager() = 0;

    void FinishLoad(int mode) override;
    void Deactivate(int operation) override;

    bool GetEnabled() const { return m_Enabled != 0; }
    bool IsAddedToManager() const { return m_IsAddedToManager; }
    // The only place the added-to-manager flag changes: joins or leaves the
    // manager when (active and enabled) differs from it.
    void UpdateEnabledState(bool active);

private:
    // Stored as a byte: the file format's field is "UInt8".
    uint8_t m_Enabled;
    bool m_IsAddedToManager;
};

DECLARE_CLASS_ENTRY(Behaviour)

// ---- Transfer -------------------------------------------------------------------------------
template <class TransferFunction>
void Behaviour::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer("m_Enabled", m_Enabled, 0x101);
    transfer.Align();
}
