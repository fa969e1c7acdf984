/*
 * Checks the global name tables for tags and layers: lookups both ways, applying and collecting
 * the stored lists, and the messages for bad or repeated input. A name that is not found gives -1,
 * and a number without a name gives an empty string. Because the tables outlive a test, TearDown
 * puts the default names back.
 */
#include <gtest/gtest.h>

#include "ObjectModelTestEnvironment.h"
#include "Runtime/BaseClasses/TagManager.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Tests/TestSupport/LogCapture.h"

class Tags : public ::testing::Test
{
protected:
    void TearDown() override { RegisterDefaultTagsAndLayerMasks(); }
};

TEST_F(Tags, BuiltinTagsAndLayers)
{
    EXPECT_EQ(StringToTag("Player"), 6);
    // Lookup is case-sensitive.
    EXPECT_EQ(StringToTag("player"), -1);
    EXPECT_EQ(StringToTag("GameController"), 7);
    EXPECT_EQ(TagToString(4), "");
    EXPECT_EQ(TagToString(5), "MainCamera");
    EXPECT_EQ(StringToLayer("Water"), 4);
    EXPECT_EQ(StringToLayer("Ignore Raycast"), 2);
    EXPECT_EQ(LayerToString(3), "");
    EXPECT_EQ(GetDefaultLayer(), 0u);
}

TEST_F(Tags, LayerIndexOutOfBounds)
{
    LogCapture log;
    EXPECT_EQ(LayerToString(32), "");
    EXPECT_TRUE(log.Contains("Layer index out of bounds"));
}

TEST_F(Tags, StoredTagsAndLayersRoundTrip)
{
    StoredTagsAndLayers stored;
    stored.tags = {"Enemy", "Pickup", ""};
    stored.layers[3] = "NotBuiltin";
    stored.layers[9] = "Peasants";
    ApplyStoredTagsAndLayers(stored);
    // Stored tags are numbered from 20000 by their place in the list, so index 2 gives 20002 even
    // though its name is empty.
    EXPECT_EQ(StringToTag("Enemy"), 20000);
    EXPECT_EQ(StringToTag("Pickup"), 20001);
    EXPECT_EQ(StringToTag(""), 20002);
    EXPECT_EQ(StringToTag("Player"), 6);
    // Slot 3 belongs to the built-in layers, so the stored name is dropped, while slot 9 is free
    // to take one.
    EXPECT_EQ(StringToLayer("NotBuiltin"), -1);
    EXPECT_EQ(LayerToString(3), "");
    EXPECT_EQ(StringToLayer("Peasants"), 9);

    StoredTagsAndLayers written = CollectStoredTagsAndLayers();
    EXPECT_EQ(written.tags, (std::vector<std::string>{"Enemy", "Pickup", ""}));
    EXPECT_EQ(written.layers[4], "Water");
    EXPECT_EQ(written.layers[9], "Peasants");
}

TEST_F(Tags, WrittenListAlwaysEndsWithAnEmptyName)
{
    EXPECT_EQ(CollectStoredTagsAndLayers().tags, (std::vector<std::string>{""}));
    RegisterTag(20000, "Enemy");
    // One empty name is added after Enemy; in the round trip above, a list that already ended with
    // one did not gain a second.
    EXPECT_EQ(CollectStoredTagsAndLayers().tags, (std::vector<std::string>{"Enemy", ""}));
}

TEST_F(Tags, DuplicateNamesKeepTheFirstAndAreLogged)
{
    StoredTagsAndLayers stored;
    stored.tags = {"Player", ""};
    stored.layers[10] = "Same";
    stored.layers[11] = "Same";
    LogCapture log;
    ApplyStoredTagsAndLayers(stored);
    EXPECT_TRUE(log.Contains("Default GameObject Tag: Player already registered"));
    EXPECT_TRUE(log.Contains("Default GameObject BitMask: Same already registered"));
    EXPECT_EQ(log.Messages().back().logType, kLogTypeLog);
    EXPECT_EQ(StringToTag("Player"), 6);
    EXPECT_EQ(StringToLayer("Same"), 10);
    // Only the lookup by name keeps the first: layer 11 still reports the shared name.
    EXPECT_EQ(LayerToString(11), "Same");
}

TEST_F(Tags, NamedObjectKeepsItsName)
{
    ScopedObject mesh(43);
    Object* object = mesh.get();
    object->SetName("Rock");
    const char* before = object->GetName();
    object->SetName("Rock");
    // Compares pointers, not text: setting an equal name must leave the buffer alone, so a pointer
    // obtained earlier stays usable.
    EXPECT_EQ(object->GetName(), before);
    EXPECT_STREQ(object->GetName(), "Rock");
}
