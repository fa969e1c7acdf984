#pragma once
// The object model with the animation area's classes and a user of clips
// that records the messages it hears; a fixture that removes what a test made.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Animation/AnimationClip.h"
#include "Tests/TestSupport/ObjectModelFixture.h"

const int kClipUserClassID = kFirstTestClassID + 20;

// "<message> <user name>" for every message a clip user heard.
std::vector<std::string>& HeardMessages();

class ClipUser : public NamedObject
{
public:
    ClipUser(MemoryLabel label, ObjectCreationMode mode) : NamedObject(label, mode) {}
    int GetClassIDVirtual() const override { return kClipUserClassID; }
    ListNode<Object> node{this};
};

class AnimationFixture : public ::testing::Test
{
protected:
    void SetUp() override { HeardMessages().clear(); }

    AnimationClip& MakeClip(const char* name = "Clip")
    {
        AnimationClip& clip = *static_cast<AnimationClip*>(
            CreateObjectFromClassID(AnimationClip::kClassID, 0, kMemBaseObject, kCreateAndRegister));
        clip.SetName(name);
        return clip;
    }
    ClipUser& MakeUser(AnimationClip& clip, const char* name)
    {
        ClipUser& user =
            *static_cast<ClipUser*>(CreateObjectFromClassID(kClipUserClassID, 0, kMemBaseObject, kCreateAndRegister));
        user.SetName(name);
        ListNode<Object>::InsertBefore(clip.GetUsers(), user.node);
        return user;
    }

    ObjectSweep sweep;
};
