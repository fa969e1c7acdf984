#pragma once
// A text asset made for a binding test, once the shared runtime has started.

#include <string>

#include "Runtime/BaseClasses/ClassIDs.h"
#include "Runtime/Scripting/TextAsset.h"
#include "Tests/TestSupport/ManagedRuntimeFixture.h"

// Registered with the object model; the test destroys it.
inline TextAsset& MakeTextAsset(const std::string& text)
{
    GetTestMonoManager();
    TextAsset* asset =
        static_cast<TextAsset*>(CreateObjectFromClassID(kTextAssetClassID, 0, kMemBaseObject, kCreateAndRegister));
    asset->SetScriptText(text);
    return *asset;
}
