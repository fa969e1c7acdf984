#pragma once
// EditorExtension: between Object and GameObject, Component and NamedObject.

#include "Runtime/BaseClasses/Object.h"
#include "Runtime/BaseClasses/ObjectDefines.h"

class EditorExtension : public Object
{
    DECLARE_OBJECT_CLASS(EditorExtension, kEditorExtensionClassID, Object)
public:
    EditorExtension(MemoryLabel label, ObjectCreationMode mode) : Object(label, mode) {}
    ~EditorExtension() override {}

    virtual bool IsPrefabAsset() const { return false; }

    // No fields of its own; derived transfers start here.
    template <class TransferFunction>
    void Transfer(TransferFunction&) {}
};

DECLARE_CLASS_ENTRY(EditorExtension)
