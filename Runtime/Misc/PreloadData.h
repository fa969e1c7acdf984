#pragma once
// PreloadData: the list of assets that a level's shared-assets file asks the
// loading thread to read before the level itself.

#include <cstdint>
#include <vector>

#include "Runtime/BaseClasses/NamedObject.h"
#include "Runtime/BaseClasses/PPtr.h"

class PreloadData : public NamedObject
{
    DECLARE_OBJECT_CLASS(PreloadData, kPreloadDataClassID, NamedObject)
public:
    PreloadData(MemoryLabel label, ObjectCreationMode mode) : NamedObject(label, mode) {}
    ~PreloadData() override {}

    // The list names every asset of the level: following it would keep them
    // all alive.
    bool ShouldSkipReferenceScan() const override { return true; }
    DECLARE_OBJECT_SERIALIZE()

    const std::vector<PPtr<Object>>& GetAssets() const { return m_Assets; }
    std::vector<PPtr<Object>>& GetAssetsForEditing() { return m_Assets; }

private:
    std::vector<PPtr<Object>> m_Assets;
};

DECLARE_CLASS_ENTRY(PreloadData)

template <class TransferFunction>
void PreloadData::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer("m_Assets", m_Assets);
}
