// The wind zone list: made empty once, replaced with its old nodes let go,
// destroyed at exit whether or not anyone asked for it.
#include <gtest/gtest.h>

#include "Runtime/Shaders/WindZoneList.h"

TEST(WindZoneList, TwoRequestsGetOneEmptyHeadAndDestroyingForgetsIt)
{
    DestroyWindZoneList();
    DestroyWindZoneList(); // never requested: nothing happens
    WindZoneList& first = GetWindZoneList();
    EXPECT_EQ(&GetWindZoneList(), &first);
    EXPECT_TRUE(WindZoneList::IsEmpty(first));
    UpdateWindZones();
    EXPECT_TRUE(WindZoneList::IsEmpty(GetWindZoneList()));

    WindZoneList zone;
    WindZoneList::InsertBefore(first, zone);
    DestroyWindZoneList();
    EXPECT_FALSE(zone.IsInList()) << "the destroyed list lets its nodes go";
    EXPECT_TRUE(WindZoneList::IsEmpty(GetWindZoneList()));
    DestroyWindZoneList();
}

TEST(WindZoneList, ReplacingTheListLetsGoOfTheOldOnesNodes)
{
    WindZoneList zone;
    WindZoneList::InsertBefore(GetWindZoneList(), zone);
    WindZoneList* replacement = new WindZoneList();
    WindZoneList::InitializeHead(*replacement);
    SetWindZoneList(replacement);
    EXPECT_FALSE(zone.IsInList());
    EXPECT_EQ(&GetWindZoneList(), replacement);
    SetWindZoneList(replacement); // the same head stays
    EXPECT_EQ(&GetWindZoneList(), replacement);
    DestroyWindZoneList();
}
