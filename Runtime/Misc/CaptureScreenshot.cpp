/*
 * Holds one pending screenshot request and turns it into a PNG file. QueueScreenshot records the
 * path and factor; UpdateCaptureScreenshot later reads the device's pixels, either once or as a
 * grid of shifted tiles, hands the image to a writer thread and clears the request whether or not
 * that worked. A super-size capture alters cameras and textures for its duration and puts them
 * back through a scope object. The write job is shared with the writer thread, so the thread is
 * joined before the job is freed or replaced.
 */
#include "Runtime/Misc/CaptureScreenshot.h"

#include <cmath>
#include <cstring>

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Image.h"
#include "Runtime/Graphics/ImageEncoding.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/ApplicationPaths.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "Runtime/Utilities/TextUtilities.h"

// Sections: state; queueing; the writer thread; single capture; super-size
// capture; the capture step.

namespace
{
// ---- State ------------------------------------------------------------------------------
struct ScreenshotRequest
{
    bool queued = false;
    std::string path;
    // Clamped to 0..kMaxScreenshotSuperSize when queued; a value below 2 means a single capture.
    int superSize = 0;
};

// Passed to the writer by pointer, so the main thread must leave it alone between Start and Join.
struct ScreenshotWriteJob
{
    std::string path;
    Image* image; // freed by the writer once written
};

ScreenshotRequest gRequest;
Thread gScreenshotWriter;
// Owned by the main thread so that a writer that never started loses nothing.
ScreenshotWriteJob* gWriteJob = nullptr;

const char kCaptureFailedMessage[] = "Failed to capture screen shot";

void ClearRequest()
{
    gRequest.queued = false;
    // Swapping with an empty string also gives back the path's storage, which clear() may keep.
    std::string().swap(gRequest.path);
    gRequest.superSize = 0;
}

// ---- Queueing ------------------------------------------------------------------------------
bool LeavesFolder(const std::string& fileName)
{
    // Whole components are compared, so "shots/../a.png" is refused while "a..b.png" passes.
    for (const std::string& component : Split(fileName.c_str(), fileName.size(), '/'))
    {
        if (component == "..")
            return true;
    }
    return false;
}

// ---- The writer thread -----------------------------------------------------------------------
unsigned WriteScreenshot(void* userData)
{
    ScreenshotWriteJob& job = *static_cast<ScreenshotWriteJob*>(userData);
    Image& image = *job.image;
    // The capture is RGBA; the alpha channel is dropped here. If the conversion fails, the PNG
    // step is skipped and the same error is logged.
    if (!image.ReformatImage(image.GetWidth(), image.GetHeight(), kTexFormatRGB24) ||
        !ConvertImageToPNGFile(image, job.path))
        ErrorString("Failed to store screen shot");
    OVANA_DELETE(job.image, kMemGLibImage);
    // Tells JoinScreenshotWriter that the image is gone; without this it would be freed twice.
    job.image = nullptr;
    return 0;
}

void JoinScreenshotWriter()
{
    // The join must come first: only afterwards has the thread stopped using the job and its
    // image.
    gScreenshotWriter.Join(true);
    if (gWriteJob != nullptr)
    {
        // Still set only if the writer never ran, since WriteScreenshot nulls it on its way out.
        OVANA_DELETE(gWriteJob->image, kMemGLibImage);
        OVANA_DELETE(gWriteJob, kMemDefault);
        gWriteJob = nullptr;
    }
}

void StartScreenshotWriter(const std::string& path, Image* image)
{
    // Waits for an earlier write, so a second capture in quick succession blocks here until the
    // first file is done.
    JoinScreenshotWriter();
    gWriteJob = OVANA_NEW(ScreenshotWriteJob, kMemDefault);
    gWriteJob->path = path;
    // The job owns the image from here on; the caller must not free it.
    gWriteJob->image = image;
    gScreenshotWriter.Start(&WriteScreenshot, gWriteJob, 0, -1);
}

Image* NewCaptureImage(int width, int height)
{
    // Four bytes per pixel, which CopyTileIntoResult relies on. An image object without pixel
    // memory counts as a failure and is deleted, so callers need to test only for null.
    Image* image = OVANA_NEW(Image, kMemGLibImage, width, height, kTexFormatRGBA32);
    if (image != nullptr && image->GetImageData() == nullptr)
    {
        OVANA_DELETE(image, kMemGLibImage);
        return nullptr;
    }
    return image;
}

struct WindowRect
{
    int x, y, width, height;
};

// ---- Single capture ---------------------------------------------------------------------------
Image* CaptureSingle(const WindowRect& window)
{
    Image* image = NewCaptureImage(window.width, window.height);
    if (image == nullptr)
        return nullptr;
    if (!GetGfxDevice().CaptureScreenshot(window.x, window.y, window.width, window.height, image->GetImageData()))
    {
        OVANA_DELETE(image, kMemGLibImage);
        return nullptr;
    }
    return image;
}

// ---- Super-size capture -------------------------------------------------------------------------
struct RememberedCamera
{
    // An ID instead of a pointer: a camera that disappears between two tiles then resolves to null
    // and is skipped.
    std::int32_t instanceID;
    Rectf viewport;
};

struct RememberedTexture
{
    std::int32_t instanceID;
    float mipBias;
};

// Spreads one tile over the result, leaving gaps of superSize - 1 pixels for the other tiles. With
// factor 2 and tile (1, 0), pixel (3, 5) lands at column 3 * 2 + 1 = 7, row 5 * 2 + 0 = 10.
void CopyTileIntoResult(const Image& tile, int tileX, int tileY, int superSize, Image& result)
{
    const std::uint8_t* from = tile.GetImageData();
    std::uint8_t* to = result.GetImageData();
    for (int row = 0; row < tile.GetHeight(); ++row)
    {
        for (int column = 0; column < tile.GetWidth(); ++column)
        {
            int resultColumn, resultRow;
            SuperSizeResultPixel(column, row, tileX, tileY, superSize, resultColumn, resultRow);
            // Rows are stepped by GetRowBytes rather than width * 4, so padded rows work too; the
            // size_t cast keeps the product from overflowing int in large results.
            std::memcpy(to + static_cast<size_t>(resultRow) * result.GetRowBytes() + resultColumn * 4,
                        from + static_cast<size_t>(row) * tile.GetRowBytes() + column * 4, 4);
        }
    }
}

// The neighbours a super-size capture draws through, each answered by its
// Null while its area is not installed.
struct SuperSizeServices
{
    CaptureServices& cameras;
    TextureServices& textures;
    GUIRepaint& gui;
};

// Sharpens the textures and sets anisotropy as they would be at the larger size.
class SuperSizeSetup
{
public:
    SuperSizeSetup(const SuperSizeServices& services, int superSize) : m_Services(services)
    {
        dynamic_array<std::int32_t> ids(kMemDefaultTemp);
        services.cameras.GetOnScreenCameras(ids);
        m_Cameras.reserve(ids.size());
        for (std::int32_t id : ids)
        {
            if (SuperSizeCamera* camera = services.cameras.ResolveCamera(id))
                m_Cameras.push_back(RememberedCamera{id, camera->GetNormalizedViewportRect()});
        }

        ids.clear();
        services.textures.FindTextures(ids);
        m_Textures.reserve(ids.size());
        // Each doubling of the factor lowers the bias by one mip level, on top of a fixed one:
        // factor 2 gives 1 + 1 = 2, factor 4 gives 1 + 2 = 3.
        const float biasChange = 1.0f + std::log2(static_cast<float>(superSize));
        for (std::int32_t id : ids)
        {
            SuperSizeTexture* texture = services.textures.ResolveTexture(id);
            if (texture == nullptr)
                continue;
            // Saved before the bias changes, because the destructor restores exactly this value.
            m_Textures.push_back(RememberedTexture{id, texture->GetMipBias()});
            if (texture->HasMipMap())
                texture->SetMipBias(texture->GetMipBias() - biasChange);
            texture->ApplySettings();
        }

        // The old limits must be read before the next line overwrites them.
        services.textures.GetAnisoLimits(m_AnisoMinimum, m_AnisoMaximum);
        services.textures.SetAnisoLimits(16, 16);
    }

    // Runs on both ways out of RenderAndCaptureTiles, so a failed tile also restores the scene's
    // settings.
    ~SuperSizeSetup()
    {
        m_Services.textures.SetAnisoLimits(m_AnisoMinimum, m_AnisoMaximum);
        for (const RememberedTexture& remembered : m_Textures)
        {
            if (SuperSizeTexture* texture = m_Services.textures.ResolveTexture(remembered.instanceID))
            {
                texture->SetMipBias(remembered.mipBias);
                texture->ApplySettings();
            }
        }
        for (const RememberedCamera& remembered : m_Cameras)
        {
            if (SuperSizeCamera* camera = m_Services.cameras.ResolveCamera(remembered.instanceID))
            {
                camera->SetNormalizedViewportRect(remembered.viewport);
                // Drops the shift that the last tile left in the projection matrix.
                camera->ResetToImplicitProjection();
            }
        }
    }

    // A copy would restore the same settings a second time when destroyed.
    SuperSizeSetup(const SuperSizeSetup&) = delete;
    SuperSizeSetup& operator=(const SuperSizeSetup&) = delete;

    void ShiftCameras(float dx, float dy)
    {
        for (const RememberedCamera& remembered : m_Cameras)
        {
            SuperSizeCamera* camera = m_Services.cameras.ResolveCamera(remembered.instanceID);
            if (camera == nullptr)
                continue;
            // Starts from the unshifted projection each time; otherwise the offsets of successive
            // tiles would add up.
            camera->ResetToImplicitProjection();
            // The shift is measured in pixels of this camera's own viewport, which can be smaller
            // than the window.
            const Rectf viewport = camera->GetScreenViewportRect();
            camera->SetProjectionMatrix(OffsetProjectionForTile(camera->GetProjectionMatrix(), camera->IsOrthographic(),
                                                                dx, dy, viewport.width, viewport.height));
        }
    }

private:
    // Only a reference, so the services struct must outlive the setup; UpdateCaptureScreenshot
    // keeps it on its stack for the whole capture.
    const SuperSizeServices& m_Services;
    dynamic_array<RememberedCamera> m_Cameras{kMemDefaultTemp};
    dynamic_array<RememberedTexture> m_Textures{kMemDefaultTemp};
    int m_AnisoMinimum = 0;
    int m_AnisoMaximum = 0;
};

// A tile the device cannot read fails the whole capture: an image with stale
// tiles woven in is worse than none.
bool RenderAndCaptureTiles(const SuperSizeServices& services, const WindowRect& window, int superSize, Image& tile,
                           Image& result)
{
    SuperSizeSetup setup(services, superSize);
    for (int y = 0; y < superSize; ++y)
    {
        for (int x = 0; x < superSize; ++x)
        {
            // Offsets run from -0.5 up to just under 0.5 of a pixel: factor 4 gives -0.5, -0.25, 0
            // and 0.25.
            const float dx = static_cast<float>(x) / static_cast<float>(superSize) - 0.5f;
            const float dy = static_cast<float>(y) / static_cast<float>(superSize) - 0.5f;
            setup.ShiftCameras(dx, dy);
            services.cameras.RenderCameras();
            // The GUI is drawn again after the cameras for each tile, before the pixels are read,
            // so that it appears in all of them.
            services.gui.RepaintGUI();
            if (!GetGfxDevice().CaptureScreenshot(window.x, window.y, window.width, window.height, tile.GetImageData()))
                return false;
            CopyTileIntoResult(tile, x, y, superSize, result);
        }
    }
    return true;
}

Image* CaptureSuperSize(const SuperSizeServices& services, const WindowRect& window, int superSize)
{
    // The window size times the factor on both axes: 960 x 640 at factor 4 needs 3840 x 2560
    // pixels.
    Image* result = NewCaptureImage(window.width * superSize, window.height * superSize);
    if (result == nullptr)
        return nullptr;
    // One tile buffer serves all tiles, each copied out before the next overwrites it.
    Image tile(window.width, window.height, kTexFormatRGBA32);
    if (tile.GetImageData() == nullptr || !RenderAndCaptureTiles(services, window, superSize, tile, *result))
    {
        OVANA_DELETE(result, kMemGLibImage);
        return nullptr;
    }
    return result;
}
} // namespace


void QueueScreenshot(const std::string& fileName, int superSize)
{
    // Both checks come before gRequest is touched, so a refused call leaves an earlier request
    // queued.
    if (LeavesFolder(fileName))
    {
        ErrorString(Format("Screen shot name \"%s\" must stay inside the documents folder", fileName.c_str()));
        return;
    }
    const std::string documents = GetApplicationPersistentDataPath();
    if (documents.empty())
    {
        ErrorString("No documents folder to store the screen shot in");
        return;
    }
    gRequest.queued = true;
    gRequest.path = AppendPathName(documents, fileName);
    // A factor of -3 becomes 0 and 40 becomes 16.
    gRequest.superSize = superSize < 0 ? 0 : (superSize > kMaxScreenshotSuperSize ? kMaxScreenshotSuperSize : superSize);
}

bool IsScreenshotQueued() { return gRequest.queued; }
const std::string& GetQueuedScreenshotPath() { return gRequest.path; }
int GetQueuedScreenshotSuperSize() { return gRequest.superSize; }

// Clip space is 2 wide, so a pixel is 1 / (width / 2): at width 800, dx = 0.5 gives 0.00125. The
// orthographic case changes the translation. The perspective case changes the terms multiplied by
// view depth, which the divide by w = -z turns into a constant shift of opposite sign; hence +=
// there and -= here for the same movement.
Matrix4x4f OffsetProjectionForTile(const Matrix4x4f& projection, bool orthographic, float dx, float dy, float width,
                                   float height)
{
    Matrix4x4f shifted = projection;
    if (orthographic)
    {
        shifted[12] -= dx / (width / 2.0f);
        shifted[13] -= dy / (height / 2.0f);
    }
    else
    {
        shifted[8] += dx / (width / 2.0f);
        shifted[9] += dy / (height / 2.0f);
    }
    return shifted;
}

// ---- The capture step -------------------------------------------------------------------------
void UpdateCaptureScreenshot()
{
    if (!gRequest.queued)
        return;

    Image* image = nullptr;
    const SuperSizeServices services = {GetCaptureServices(), GetTextureServices(), GetGUIRepaint()};
    const Rectf rect = services.cameras.GetWindowRect();
    // Without a device or with an empty window the image stays null and is reported as a failed
    // capture.
    if (IsGfxDevice() && rect.width > 0.0f && rect.height > 0.0f)
    {
        const WindowRect window = {static_cast<int>(rect.x), static_cast<int>(rect.y), static_cast<int>(rect.width),
                                   static_cast<int>(rect.height)};
        image = gRequest.superSize < 2 ? CaptureSingle(window) : CaptureSuperSize(services, window, gRequest.superSize);
    }

    if (image == nullptr)
        ErrorString(kCaptureFailedMessage);
    else
        StartScreenshotWriter(gRequest.path, image);
    // Cleared after a failure as well, so the capture isn't retried every frame. The write job has
    // its own copy of the path.
    ClearRequest();
}

void WaitForScreenshotWriter() { JoinScreenshotWriter(); }
