#pragma once
// LoadProgress: filled by the caller of a threaded load, stepped by the load
// once per object it handles (read or skipped).

#include <algorithm>

struct LoadProgress
{
    // Receives the current fraction; may be null.
    float* progress = nullptr;
    // The fraction reported when every item is done.
    float maxProgress = 1.0f;
    float totalItems = 0.0f;
    float processedItems = 0.0f;

    void Step(float items = 1.0f)
    {
        processedItems = std::min(processedItems + items, totalItems);
        if (progress == nullptr)
            return;
        *progress = totalItems == 0.0f ? 1.0f : maxProgress * processedItems / totalItems;
    }
};
