// The upload queue: the loading thread appends each texture it has read; the
// main thread drains the queue before it integrates loaded objects.
#include <algorithm>
#include <vector>

#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/Threads/Mutex.h"
#include "Runtime/Threads/Thread.h"

namespace
{
struct UploadQueue
{
    Mutex mutex;
    std::vector<Texture2D*> textures;
};

// Made on first use and never destroyed: textures may leave it during exit.
UploadQueue& GetUploadQueue()
{
    static UploadQueue* queue = new UploadQueue();
    return *queue;
}

Texture2D::UploadBatchObserver gBatchObserver = nullptr;
} // namespace

void Texture2D::QueueForUpload()
{
    UploadQueue& queue = GetUploadQueue();
    queue.mutex.Lock();
    queue.textures.push_back(this);
    queue.mutex.Unlock();
    // Lets the main thread take the lock for a large batch.
    Thread::Sleep(0.001);
}

void Texture2D::LeaveUploadQueue()
{
    UploadQueue& queue = GetUploadQueue();
    MutexAutoLock lock(queue.mutex);
    queue.textures.erase(std::remove(queue.textures.begin(), queue.textures.end(), this), queue.textures.end());
}

void Texture2D::IntegratePendingUploads()
{
    UploadQueue& queue = GetUploadQueue();
    queue.mutex.Lock();
    std::vector<Texture2D*> batch;
    batch.swap(queue.textures);
    std::int64_t pendingBytes = 0;
    for (Texture2D* texture : batch)
        pendingBytes += texture->m_CompleteImageSize;
    bool locked = pendingBytes > kUploadQueueLockedBytes;
    if (!locked)
        queue.mutex.Unlock();
    if (gBatchObserver != nullptr && !batch.empty())
        gBatchObserver(locked);
    for (Texture2D* texture : batch)
        if (texture->m_Data != nullptr)
            texture->UploadTexture(false);
    if (locked)
        queue.mutex.Unlock();
}

int Texture2D::GetPendingUploadCount()
{
    UploadQueue& queue = GetUploadQueue();
    MutexAutoLock lock(queue.mutex);
    return int(queue.textures.size());
}

void Texture2D::SetUploadBatchObserver(UploadBatchObserver observer) { gBatchObserver = observer; }
