#pragma once
// NamedObject: the base of every asset that carries a name.

#include <string>

#include "Runtime/BaseClasses/EditorExtension.h"

class NamedObject : public EditorExtension
{
    DECLARE_OBJECT_CLASS(NamedObject, kNamedObjectClassID, EditorExtension)
public:
    NamedObject(MemoryLabel label, ObjectCreationMode mode) : EditorExtension(label, mode) {}
    ~NamedObject() override {}

    const char* GetName() const override { return m_Name.c_str(); }
    // Assigns only when the name differs.
    void SetName(const char* name) override;

    DECLARE_OBJECT_SERIALIZE()

private:
    std::string m_Name;
};

DECLARE_CLASS_ENTRY(NamedObject)

template <class TransferFunction>
void NamedObject::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer("m_Name", m_Name, 1);
    transfer.Align();
}
