#pragma once
// LoadProgress: filled by the caller of a threaded load, stepped by the load
// once per object it handles (read or skipped). The fraction is written on
// the loading thread and read by the main thread every frame: it is atomic.

#include <algorithm>
#include <atomic>

struct LoadProgress
{
    // Receives the current fraction; may be null.
    std::atomic<float>* progress = nullptr;
    // The fraction reported when every item is done.
    float maxProgress = 1.0f;
    float totalItems = 0.0f;
    float processedItems = 0.0f;

    void Step(float items = 1.0f)
    {
        processedItems = std::min(processedItems + items, totalItems);
        if (progress == nullptr)
            return;
        progress->store(totalItems == 0.0f ? 1.0f : maxProgress * processedItems / totalItems);
    }
};
