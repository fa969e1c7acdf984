/*
 * Checks that containers take their memory from the allocator their label names, and how
 * dynamic_array grows, assigns, borrows and copies its storage. Ownership is checked by passing a
 * container's data pointer to OwnerName, which asks the memory manager which allocator holds it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Allocator/STLAllocator.h"
#include "Runtime/Utilities/dynamic_array.h"
#include "Tests/Runtime/Allocator/AllocatorOwner.h"

TEST(STLAllocator, PutsContainerMemoryOnItsLabel)
{
    // The label comes from the template argument here, from a constructor argument in the next
    // vector, and from neither in the string, which lands on the default allocator.
    std::vector<int, STLAllocator<int, kMemBaseObject>> objects;
    objects.resize(100);
    EXPECT_STREQ(OwnerName(objects.data()), "ALLOC_GAMEOBJECT");
    EXPECT_EQ(objects.get_allocator().GetLabel(), kMemBaseObject);

    std::vector<float, STLAllocator<float>> textures{STLAllocator<float>(kMemTexture)};
    textures.assign(50, 1.0f);
    EXPECT_STREQ(OwnerName(textures.data()), "ALLOC_GFX");

    using LabelledString = std::basic_string<char, std::char_traits<char>, STLAllocator<char>>;
    // 200 characters do not fit in a string's internal buffer, so data() points at allocated
    // memory.
    LabelledString text(200, 'x');
    EXPECT_STREQ(OwnerName(text.data()), "ALLOC_DEFAULT");
}

TEST(DynamicArray, GrowthDoublesFromOne)
{
    dynamic_array<int> values(kMemDefault);
    // The capacity after each push: it doubles when full, so the ninth element takes it from 8 to
    // 16.
    size_t expected[] = {1, 2, 4, 4, 8, 8, 8, 8, 16};
    for (size_t i = 0; i < sizeof(expected) / sizeof(expected[0]); ++i)
    {
        values.push_back(static_cast<int>(i));
        EXPECT_EQ(values.capacity(), expected[i]) << "after " << i + 1 << " elements";
    }
    for (size_t i = 0; i < values.size(); ++i)
        EXPECT_EQ(values[i], static_cast<int>(i));
    EXPECT_EQ(values.get_memory_label(), kMemDefault);
    EXPECT_STREQ(OwnerName(values.data()), "ALLOC_DEFAULT");
}

TEST(DynamicArray, AssignSizesExactlyAndCopies)
{
    const short source[] = {4, 5, 6, 7, 8};
    dynamic_array<short> values;
    values.assign(source, source + 5);
    EXPECT_EQ(values.size(), 5u);
    EXPECT_EQ(values.capacity(), 5u);
    EXPECT_EQ(values[4], 8);
    // A shorter assign reuses the block, so the capacity stays at 5 while the size drops to 2.
    values.assign(source, source + 2);
    EXPECT_EQ(values.size(), 2u);
    EXPECT_EQ(values.capacity(), 5u);
    values.free_and_clear();
    EXPECT_EQ(values.data(), nullptr);
    EXPECT_EQ(values.size(), 0u);
    EXPECT_EQ(values.capacity(), 0u);
}

TEST(DynamicArray, ForeignStorageIsCopiedOnGrowthAndNeverReleased)
{
    int foreign[3] = {1, 2, 3};
    {
        dynamic_array<int> values(kMemDefault);
        values.assign_external(foreign, foreign + 3);
        EXPECT_FALSE(values.owns_data());
        EXPECT_EQ(values.data(), foreign);
        values.reserve(2); // enough room already: stays foreign
        EXPECT_EQ(values.data(), foreign);
        values.push_back(4);
        EXPECT_TRUE(values.owns_data());
        EXPECT_NE(values.data(), foreign);
        // Growth doubles the borrowed capacity of 3 and copies the elements into memory the array
        // owns.
        EXPECT_EQ(values.capacity(), 6u);
        EXPECT_EQ(values[0], 1);
        EXPECT_EQ(values[3], 4);
    }
    {
        // Destroyed while still foreign: the array leaves the storage alone.
        dynamic_array<int> values;
        values.assign_external(foreign, foreign + 3);
    }
    EXPECT_EQ(foreign[2], 3);
}

TEST(DynamicArray, InsertEraseAndCopies)
{
    dynamic_array<int> values;
    const int source[] = {1, 2, 3, 4};
    values.insert(values.begin(), source, source + 4);
    values.erase(values.begin() + 1);
    ASSERT_EQ(values.size(), 3u);
    EXPECT_EQ(values[0], 1);
    EXPECT_EQ(values[1], 3);
    // The array goes from 1 2 3 4 to 1 3 4 by the erase, and to 1 1 2 3 4 by this insert.
    values.insert(values.begin() + 1, source, source + 2);
    dynamic_array<int> copy = values;
    ASSERT_EQ(copy.size(), 5u);
    const int expected[] = {1, 1, 2, 3, 4};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(copy[i], expected[i]);
    dynamic_array<int> moved = std::move(copy);
    EXPECT_EQ(moved.size(), 5u);
    // A moved-from array must be empty, so that the two never share a block.
    EXPECT_EQ(copy.size(), 0u);
    // Growth may move the storage while the argument still refers into the old block, so the value
    // has to survive the move.
    values.push_back(values[0]); // an element of the array itself
    EXPECT_EQ(values.back(), 1);
}
