#pragma once
// TextAsset: a block of text or bytes from the data files, read by scripts,
// and the base of the script asset (MonoScript), which keeps its source in it.

#include <string>

#include "Runtime/BaseClasses/ClassIDs.h"
#include "Runtime/BaseClasses/NamedObject.h"

class TextAsset : public NamedObject
{
    DECLARE_OBJECT_CLASS(TextAsset, kTextAssetClassID, NamedObject)
public:
    TextAsset(MemoryLabel label, ObjectCreationMode mode) : NamedObject(label, mode) {}
    ~TextAsset() override {}

    DECLARE_OBJECT_SERIALIZE()

    const std::string& GetScript() const { return m_Script; }
    const std::string& GetPathName() const { return m_PathName; }

    // Text that is not valid UTF-8 keeps only its bytes below 0x7F unless
    // keepBytes; always succeeds.
    virtual bool SetScript(const std::string& text, bool keepBytes);
    virtual bool SetText(const std::string& text) { return SetScript(text, false); }
    // Assigns unchanged, without any check.
    void SetScriptText(const std::string& text) { m_Script = text; }
    // The name the text declares: empty for a plain text asset.
    virtual const std::string& GetScriptClassName() const;

protected:
    // The asset parts alone: the script asset serializes its own fields
    // after the name instead of the text.
    template <class TransferFunction>
    void TransferTextAssetBase(TransferFunction& transfer)
    {
        Super::Transfer(transfer);
    }

private:
    std::string m_PathName;
    std::string m_Script;
};

DECLARE_CLASS_ENTRY(TextAsset)

// The test the managed string conversion applies.
bool IsValidUTF8(const std::string& text);

template <class TransferFunction>
void TextAsset::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    // A text asset refers to no other object.
    if (transfer.IsRemapping())
        return;
    transfer.Transfer("m_Script", m_Script);
    transfer.Transfer("m_PathName", m_PathName);
}
