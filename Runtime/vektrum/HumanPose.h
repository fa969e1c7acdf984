#pragma once
// The avatar-independent humanoid pose: root, look-at, four limb goals
// (0 left foot, 1 right foot, 2 left hand, 3 right hand) and the muscle
// values of the body and both hands. The clip constant holds one as the
// clip's delta pose.

#include "Runtime/vektrum/BlobTypes.h"

namespace vektrum
{
namespace human
{
struct HumanGoal
{
    xform m_X;
    float m_WeightT = 0.0f;
    float m_WeightR = 0.0f;

    static const char* GetTypeString() { return "HumanGoal"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TRANSFER(m_X);
        TRANSFER(m_WeightT);
        TRANSFER(m_WeightR);
    }
};
} // namespace human

namespace hand
{
const int kFingerDoFCount = 20;

struct HandPose
{
    xform m_GrabX;
    staticvector<float, kFingerDoFCount> m_DoFArray = {};
    float m_Override = 0.0f;
    float m_CloseOpen = 0.0f;
    float m_InOut = 0.0f;
    float m_Grab = 0.0f;

    static const char* GetTypeString() { return "HandPose"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TRANSFER(m_GrabX);
        TransferStaticVector(transfer, "m_DoFArray", m_DoFArray);
        TRANSFER(m_Override);
        TRANSFER(m_CloseOpen);
        TRANSFER(m_InOut);
        TRANSFER(m_Grab);
    }
};
} // namespace hand

namespace human
{
const int kGoalCount = 4;
const int kHumanDoFCount = 52;

struct alignas(16) HumanPose
{
    xform m_RootX;
    float4 m_LookAtPosition;
    float4 m_LookAtWeight;
    staticvector<HumanGoal, kGoalCount> m_GoalArray;
    hand::HandPose m_LeftHandPose;
    hand::HandPose m_RightHandPose;
    staticvector<float, kHumanDoFCount> m_DoFArray = {};

    // Identity root and goals, every weight and muscle 0.
    HumanPose() = default;

    static const char* GetTypeString() { return "HumanPose"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TRANSFER(m_RootX);
        TRANSFER(m_LookAtPosition);
        TRANSFER(m_LookAtWeight);
        TransferStaticVector(transfer, "m_GoalArray", m_GoalArray);
        TRANSFER(m_LeftHandPose);
        TRANSFER(m_RightHandPose);
        TransferStaticVector(transfer, "m_DoFArray", m_DoFArray);
    }
};
} // namespace human
} // namespace vektrum
