/*
 * Checks two lookups by class ID: which components a class requires, and whether an object may
 * hold several of it. Requirements carry over from base to derived class, while the permission for
 * several does not. The lookups share no state with these tests beyond tables that stay in place
 * between calls.
 */
#include <gtest/gtest.h>

#include "ComponentTestEnvironment.h"
#include "Runtime/Misc/ComponentRequirement.h"

namespace
{
struct RequirementCase
{
    int classID;
    std::vector<int> required;
};

// Classes without requirements and unknown IDs, including a negative one, both give an empty list
// instead of an error.
TEST(ComponentRequirement, RequiredSetsOfRegisteredClasses)
{
    const RequirementCase cases[] = {
        // Derived classes inherit the row of their base.
        {kSkinnedMeshRendererID, {kTransformID}},
        {kMeshRendererID, {kTransformID}},
        {kRendererID, {kTransformID}},
        {kParticleSystemRendererID, {kTransformID}},
        {kParticleSystemID, {kTransformID}},
        {kMeshFilterID, {kTransformID}},
        {kCameraID, {kTransformID}},
        {kLightID, {kTransformID}},
        {kRigidbodyID, {kTransformID}},
        {kAudioSourceID, {kTransformID}},
        {kAudioListenerID, {kTransformID}},
        {kColliderID, {kTransformID}},
        {kBoxColliderID, {kTransformID}},
        {kCapsuleColliderID, {kTransformID}},
        // Not transitive: the Camera's Transform is not listed.
        {kGUILayerID, {kCameraID}},
        {kFlareLayerID, {kCameraID}},
        {kAudioLowPassFilterID, {kAudioBehaviourID}},
        {kTransformID, {}},
        {GameObject::kClassID, {}},
        {kMonoBehaviourID, {}},
        {9999, {}},
        {-4, {}},
    };
    for (const RequirementCase& testCase : cases)
        EXPECT_EQ(GetRequiredComponentClasses(testCase.classID), testCase.required) << testCase.classID;
}

TEST(ComponentRequirement, AllowMultipleIsPerExactClass)
{
    EXPECT_TRUE(AllowsMultipleComponents(kAudioSourceID));
    EXPECT_TRUE(AllowsMultipleComponents(kMonoBehaviourID));
    // AudioBehaviour is refused although AudioSource, which derives from it, is allowed. An
    // unknown ID is refused as well.
    const int notAllowed[] = {kAudioListenerID, kAudioBehaviourID, kRigidbodyID,       kColliderID,  kMeshColliderID,
                              kBoxColliderID,   kSphereColliderID, kCapsuleColliderID, kTransformID, 9999};
    for (int classID : notAllowed)
        EXPECT_FALSE(AllowsMultipleComponents(classID)) << classID;
}

TEST(ComponentRequirement, TablesAreBuiltOnce)
{
    const std::vector<int>& first = GetRequiredComponentClasses(kCameraID);
    AllowsMultipleComponents(kAudioSourceID);
    // Compares addresses, not contents: callers may hold the returned reference across later
    // lookups, so a rebuilt or copied table would fail here.
    EXPECT_EQ(&GetRequiredComponentClasses(kCameraID), &first);
}
}
