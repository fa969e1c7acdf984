// Sections: records; masks and fades; the global manager.
#include "Runtime/Camera/LODManager.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Camera/LODGroup.h"

// ---- Records ----------------------------------------------------------------------------------
LODManager::LODManager()
    : m_Masks(kMemDynamicArray), m_Fades(kMemDynamicArray), m_Records(kMemDynamicArray), m_LODBias(1.0f),
      m_MaximumLODLevel(0)
{
    // Record 0: the disabled groups' record, never computed.
    m_Masks.push_back(0);
    // One index addresses all three arrays, so they must grow and shrink together.
    m_Fades.push_back(0.0f);
    m_Records.push_back(LODRecord());
}

void LODManager::AddLODGroup(LODGroup& group, const Vector3f& point, float size)
{
    m_Masks.push_back(0);
    m_Fades.push_back(0.0f);
    m_Records.push_back(LODRecord());
    const int index = GetRecordCount() - 1;
    group.SetLODGroupIndex(index);
    UpdateGroup(index, group, point, size);
    // UpdateGroup leaves this field alone, so a mask set on a live record outlasts later updates.
    m_Records[index].forcedMask = 0;
}

void LODManager::RemoveLODGroup(LODGroup& group)
{
    const int index = group.GetLODGroupIndex();
    if (index <= 0 || index >= GetRecordCount())
        return;
    const int last = GetRecordCount() - 1;
    // The last record fills the gap, which keeps the indices dense. With records 0 to 4, removing
    // 2 moves 4 into its place and tells that group its new number.
    m_Masks[index] = m_Masks[last];
    m_Fades[index] = m_Fades[last];
    m_Records[index] = m_Records[last];
    m_Masks.pop_back();
    m_Fades.pop_back();
    m_Records.pop_back();
    if (index != last)
        m_Records[index].group->SetLODGroupIndex(index);
    group.SetLODGroupIndex(-1);
}

void LODManager::UpdateGroup(int index, LODGroup& group, const Vector3f& point, float size)
{
    LODRecord& record = m_Records[index];
    record.worldReferencePoint = point;
    record.group = &group;
    // Loaded groups have not been checked yet: no more levels than masks have bits.
    const LODGroup::LODArray& lods = group.GetLODs();
    record.levelCount = static_cast<uint32_t>(std::min(lods.size(), static_cast<size_t>(kMaximumLODLevels)));
    float cullDistance = 0.0f;
    for (uint32_t i = 0; i < record.levelCount; ++i)
    {
        // A level reaches as far as size / height: size 2 at height 0.5 gives 4. A height of 0
        // with a positive size gives infinity, a level that distance never ends.
        record.distances[i] = size / lods[i].screenRelativeHeight;
        cullDistance = std::max(cullDistance, record.distances[i]);
    }
    record.cullDistanceSquared = cullDistance * cullDistance;
    const float transition = group.GetScreenRelativeTransitionHeight();
    record.fadeDistance = 0.0f;
    if (transition > 1e-5f && record.levelCount > 0)
    {
        const float h0 = lods[0].screenRelativeHeight;
        // The range is taken from the first level and used for every level. Size 1, h0 0.6 and
        // transition 0.1 give 1 / 0.5 - 1 / 0.6, about 0.33.
        record.fadeDistance = size / (h0 - transition) - size / h0;
    }
}

// ---- Masks and fades -------------------------------------------------------------------------------
void LODManager::ComputeRecord(int index, float cameraFactor, bool orthographic, const Vector3f& position)
{
    const LODRecord& record = m_Records[index];
    uint8_t& mask = m_Masks[index];
    float& fade = m_Fades[index];
    if (record.forcedMask != 0)
    {
        mask = static_cast<uint8_t>(record.forcedMask);
        fade = 1.0f;
        return;
    }
    mask = 0;
    fade = 0.0f;
    // Distance times camera factor is the height of the view there, which is what the switch
    // distances are measured against. An orthographic view has the same height at any distance, so
    // the factor stands alone.
    float distanceSquared = cameraFactor * cameraFactor;
    if (!orthographic)
    {
        const Vector3f offset = record.worldReferencePoint - position;
        distanceSquared *= Dot(offset, offset);
        if (distanceSquared > record.cullDistanceSquared)
            return;
    }
    // Levels below the maximum are passed over even close up; a group with no level left keeps
    // mask 0.
    for (uint32_t level = m_MaximumLODLevel; level < record.levelCount; ++level)
    {
        const float switchDistance = record.distances[level];
        if (!(distanceSquared < switchDistance * switchDistance))
            continue;
        const uint32_t bit = 1u << level;
        const float remaining = switchDistance - std::sqrt(distanceSquared);
        if (record.fadeDistance == 0.0f || !(remaining < record.fadeDistance))
        {
            mask = static_cast<uint8_t>(bit);
            fade = 1.0f;
        }
        else
        {
            // Near its end a level shares the mask with the next. With switch distance 10 and fade
            // distance 2, level 0 at 9 gives mask 1 | 2 = 3 and fade 0.5. For level 7 the cast
            // drops the ninth bit.
            mask = static_cast<uint8_t>(bit | (bit << 1));
            fade = remaining / record.fadeDistance;
        }
        return;
    }
}

const uint8_t* LODManager::ComputeLODMasks(const CullingParameters& parameters)
{
    const float kDegreesToRadians = 3.14159265358979323846f / 180.0f;
    float cameraFactor = parameters.isOrthographic
                             ? 2.0f * parameters.orthographicSize
                             : 2.0f * std::tan(parameters.fieldOfView * kDegreesToRadians * 0.5f);
    // A bias of 2 halves the factor, so each level lasts twice as far.
    cameraFactor /= m_LODBias;
    for (int i = 1; i < GetRecordCount(); ++i)
        ComputeRecord(i, cameraFactor, parameters.isOrthographic, parameters.lodPosition);
    // The array is the manager's own: the next camera overwrites it, and adding or removing a
    // group can move it. GetLODFade answers for the camera computed last.
    return m_Masks.data();
}

float LODManager::GetLODFade(uint32_t groupIndex, uint32_t rendererMask) const
{
    if (rendererMask == 0 || groupIndex >= static_cast<uint32_t>(GetRecordCount()))
        return kLODFadeOpaque;
    const uint32_t mask = m_Masks[groupIndex];
    if ((mask & rendererMask) == mask)
        return kLODFadeOpaque;
    // Two adjacent levels cross-fade; the lower one is the current level.
    const uint32_t current = mask & (~mask + 1u);
    // With mask 6, levels 1 and 2, current is 2: at fade 0.25 a renderer of level 1 gets 0.25 and
    // one of level 2 gets 0.75.
    float fade = m_Fades[groupIndex];
    if ((rendererMask & current) == 0)
        fade = 1.0f - fade;
    return std::min(std::max(fade, 0.0f), kLODFadeOpaque);
}

// ---- The global manager ---------------------------------------------------------------------------
namespace
{
LODManager* gLODManager = nullptr;
}

LODManager* GetLODManagerPtr()
{
    return gLODManager;
}

LODManager& GetLODManager()
{
    // Needs an existing manager; where there may be none, use GetLODManagerPtr and test it.
    return *gLODManager;
}

void CreateLODManager()
{
    if (gLODManager == nullptr)
        gLODManager = OVANA_NEW(LODManager, kMemRenderer);
}

void DestroyLODManager()
{
    OVANA_DELETE(gLODManager, kMemRenderer);
    // Groups that unregister after this see no manager and just reset their own index.
    gLODManager = nullptr;
}
