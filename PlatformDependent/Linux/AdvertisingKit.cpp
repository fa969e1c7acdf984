/*
 * Holds the installed advertising kit in one file-local slot, through which the setter, getter and
 * installed check all go.
 */
#include "PlatformDependent/Linux/AdvertisingKit.h"

#include "Runtime/Utilities/ServiceSlot.h"

namespace
{
ServiceSlot<AdvertisingKit, NullAdvertisingKit> gAdvertisingKit;
}

void SetAdvertisingKit(AdvertisingKit* kit) { gAdvertisingKit.Set(kit); }
AdvertisingKit& GetAdvertisingKit() { return gAdvertisingKit.Get(); }
bool IsAdvertisingKitInstalled() { return gAdvertisingKit.IsInstalled(); }
