/*
 * Records which mesh channel feeds each program input while a shader is parsed. Names become
 * channel numbers, Bind stores a pair, after CheckChannelBinding if asked to, and Merge lays one
 * table over another. Slots and bit masks are updated together.
 */
#include "External/prismoda/Library/ParserChannelAssigns.h"

#include <cstdio>

#include "External/prismoda/Library/ShaderErrors.h"
#include "Runtime/Utilities/TextUtilities.h"

namespace Prismoda
{
int ShaderChannelFromName(const char* name)
{
    static const char* const kNames[] = {"VERTEX", "NORMAL", "COLOR", "TEXCOORD", "TEXCOORD1", "TANGENT"};
    if (name == nullptr)
        return -1;
    // The position in kNames is the channel number, so its order is fixed.
    for (int channel = 0; channel < int(sizeof(kNames) / sizeof(kNames[0])); ++channel)
        if (StrICmp(name, kNames[channel]) == 0)
            return channel;
    return -1;
}

bool CheckChannelBinding(int source, int target, ShaderErrors& errors)
{
    bool valid = target >= 13 && target <= 28;
    // Normal and color are numbered differently on the two sides: source 1 goes to input 3, source
    // 2 to input 2.
    valid = valid || (source == 0 && target == 1) || (source == 1 && target == 3) || (source == 2 && target == 2);
    valid = valid || (source >= 3 && source <= 5 && target >= 4 && target <= 12);
    if (!valid)
    {
        char message[64];
        std::snprintf(message, sizeof(message), "Invalid channel binding (%d to %d)", source, target);
        errors.AddShaderError(message, 0, false);
    }
    return valid;
}

ParserChannelAssigns::ParserChannelAssigns()
{
    for (std::int32_t& slot : slots)
        slot = -1;
}

void ParserChannelAssigns::Bind(int source, int target, bool check, ShaderErrors& errors)
{
    if (check && !CheckChannelBinding(source, target, errors))
        return;
    // With check off any target gets this far, and one outside the table would break the array
    // write and the shift.
    if (target < 0 || target >= kParserChannelSlots)
        return;
    slots[target] = source;
    targetMask |= 1u << target;
    if (source >= 0 && source < 32)
        sourceMask |= 1u << source;
}

void ParserChannelAssigns::Merge(const ParserChannelAssigns& other)
{
    for (int target = 0; target < kParserChannelSlots; ++target)
    {
        const int source = other.slots[target];
        // An unbound slot leaves this table's binding alone; a bound one replaces it.
        if (source == -1)
            continue;
        slots[target] = source;
        targetMask |= 1u << target;
        if (source >= 0 && source < 32)
            sourceMask |= 1u << source;
    }
}
} // namespace Prismoda
