/*
 * Provides file access over C streams, with relative paths resolved against one data folder that
 * has to be set before they are used. A File owns one stream and remembers where it stands, so
 * that consecutive positioned reads or writes need no seek. When a positioned access fails, that
 * place is marked unknown and the next one has to seek again. The whole-file functions open and
 * close a stream or descriptor of their own within the call, and report failure through their
 * result without logging.
 */
#include "Runtime/Utilities/File.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/PathNameUtility.h"

// Sections: data folder; messages; File; whole-file operations.

// ---- Data folder --------------------------------------------------------------
namespace
{
std::string g_DataFolder;
}

void SetDataFolder(const std::string& path) { g_DataFolder = path; }
const std::string& GetDataFolder() { return g_DataFolder; }

std::string PathToAbsolutePath(const std::string& path)
{
    if (IsAbsolutePath(path))
        return path;
    return AppendPathName(g_DataFolder, path);
}

// ---- Messages -------------------------------------------------------------------
// The file layer's messages keep the lines they have always been reported at, so
// logs stay comparable across builds; the ones without a fixed line use their own.
namespace
{
const char* const kFileSource = "Runtime/Utilities/File";

// A line of 0 means that the message has no fixed one, and LogFileError then takes the line its
// caller passes.
struct FileMessage
{
    const char* text;
    int line;
};

const FileMessage kOpenFailed = {"Failed to open file at path: ", 288};
const FileMessage kCloseFailed = {"Closing file ", 307};
const FileMessage kReadNotOpen = {"Reading failed because the file was not opened", 385};
const FileMessage kWriteHereNotOpen = {"Writing failed because the file was not opened", 417};
const FileMessage kWriteNotOpen = {"Writing failed because the file was not opened", 459};
const FileMessage kSeekFailed = {"Seeking in file ", 0};
const FileMessage kReadFailed = {"Reading from file ", 0};
const FileMessage kWriteFailed = {"Writing to file ", 0};

void LogFileError(const FileMessage& message, const std::string& path = std::string(), int line = 0)
{
    const std::string text = std::string(message.text) + path;
    LogMessage(text.c_str(), 0, kFileSource, message.line != 0 ? message.line : line, kLogModeError);
}

// Indexed by the mode value, so the order has to agree with the permission constants.
const char* const kStreamModes[] = {"rb", "wb", "r+b", "ab"};
const int kOpenRetries = 4;
const auto kOpenRetryDelay = std::chrono::milliseconds(200);
} // namespace

// The caller owns the stream and has to close it. A mode outside the table gives null, just as a
// failed open does.
FILE* OpenStream(const std::string& path, std::uint32_t mode)
{
    if (mode >= sizeof(kStreamModes) / sizeof(kStreamModes[0]))
        return nullptr;
    return fopen(PathToAbsolutePath(path).c_str(), kStreamModes[mode]);
}

// ---- File -----------------------------------------------------------------------
File::~File() { Close(); }

bool File::Open(const std::string& path, std::uint32_t mode, std::uint32_t options)
{
    // Has to precede the path's assignment, because Close clears m_Path.
    Close();
    m_Path = path;
    for (int retries = 0;; ++retries)
    {
        m_Handle = OpenStream(path, mode);
        m_Position = 0;
        if (m_Handle != nullptr)
            break;
        // With the retry option a missing file costs five attempts and four waits of 200 ms, so
        // the calling thread can be held for about 800 ms before the failure is reported.
        if ((options & kRetryOnOpenFail) && retries < kOpenRetries)
        {
            std::this_thread::sleep_for(kOpenRetryDelay);
            continue;
        }
        if (!(options & kSilentReturnOnOpenFail))
            LogFileError(kOpenFailed, path);
        return false;
    }
    // The known place has to start at the file's end here; left at 0, a positioned write at the
    // end would be taken for a move.
    if (mode == kAppendPermission)
    {
        fseek(m_Handle, 0, SEEK_END);
        m_Position = static_cast<int>(ftell(m_Handle));
    }
    return true;
}

bool File::Close()
{
    if (m_Handle != nullptr)
    {
        if (fclose(m_Handle) != 0)
            LogFileError(kCloseFailed, m_Path);
        m_Handle = nullptr;
    }
    // Freed only after fclose, which still flushes what the stream holds in this buffer.
    m_Buffer.reset();
    m_Path.clear();
    return true;
}

// Belongs between Open and the first read or write, since setvbuf may only be used on a stream not
// yet worked on. A closed file or a size of 0 changes nothing.
void File::SetBufferSize(std::size_t size)
{
    if (m_Handle == nullptr || size == 0)
        return;
    // The system's stream takes the size only together with a buffer.
    std::unique_ptr<char[]> buffer(new char[size]);
    // The stream goes on using the memory, so the member keeps it until Close; if setvbuf refuses,
    // the new buffer is simply dropped.
    if (setvbuf(m_Handle, buffer.get(), _IOFBF, size) == 0)
        m_Buffer = std::move(buffer);
}

// Skips the seek when the stream already stands there: after 100 bytes read from 0, a read at 100
// goes straight on. An unknown place is -1, which no valid position equals, so it forces a real
// seek.
bool File::SeekTo(int position)
{
    if (position >= 0 && position == m_Position)
        return true;
    if (position < 0 || fseek(m_Handle, position, SEEK_SET) != 0)
    {
        LogFileError(kSeekFailed, m_Path, __LINE__);
        m_Position = -1;
        return false;
    }
    m_Position = position;
    return true;
}

// Returns the number of bytes read, which is below size at the end of the file; 0 stands for a
// failure as well as for nothing left to read.
int File::Read(int position, void* buffer, int size)
{
    if (m_Handle == nullptr)
    {
        LogFileError(kReadNotOpen);
        return 0;
    }
    if (size < 0 || !SeekTo(position))
    {
        m_Position = -1;
        return 0;
    }
    const std::size_t count = fread(buffer, 1, static_cast<std::size_t>(size), m_Handle);
    // A short count alone is just the end of the file; only the stream's error flag makes it a
    // failure.
    if (count < static_cast<std::size_t>(size) && ferror(m_Handle))
    {
        LogFileError(kReadFailed, m_Path, __LINE__);
        // The flag would otherwise stay set and make a later short read at the end look like an
        // error.
        clearerr(m_Handle);
        m_Position = -1;
        return 0;
    }
    m_Position += static_cast<int>(count);
    return static_cast<int>(count);
}

bool File::Write(int position, const void* buffer, int size)
{
    if (m_Handle == nullptr)
    {
        LogFileError(kWriteNotOpen);
        return false;
    }
    if (size < 0 || !SeekTo(position))
    {
        m_Position = -1;
        return false;
    }
    // After a partial write the stream's place is uncertain, so it is marked unknown below.
    if (fwrite(buffer, 1, static_cast<std::size_t>(size), m_Handle) != static_cast<std::size_t>(size))
    {
        LogFileError(kWriteFailed, m_Path, __LINE__);
        m_Position = -1;
        return false;
    }
    m_Position += size;
    return true;
}

// Writes wherever the stream stands, without a seek, and moves the known place along so that
// positioned calls can follow.
bool File::Write(const void* buffer, int size)
{
    if (m_Handle == nullptr)
    {
        LogFileError(kWriteHereNotOpen);
        return false;
    }
    if (size < 0 || fwrite(buffer, 1, static_cast<std::size_t>(size), m_Handle) != static_cast<std::size_t>(size))
    {
        LogFileError(kWriteFailed, m_Path, __LINE__);
        return false;
    }
    m_Position += size;
    return true;
}

// An advisory lock that someone else holds is what makes a file "in use".
bool TryExclusiveFileLock(File& file, bool& locked)
{
    if (file.m_Handle == nullptr)
        return false;
    const int descriptor = fileno(file.m_Handle);
    // LOCK_NB makes the call return at once instead of waiting for the other holder. The lock is
    // only a probe and is given back right after, so the answer describes this moment and reserves
    // nothing.
    locked = flock(descriptor, LOCK_EX | LOCK_NB) == 0;
    if (locked)
        flock(descriptor, LOCK_UN | LOCK_NB);
    return true;
}

// ---- Whole-file operations ----------------------------------------------------------
namespace
{
// Length of an open stream, measured by seeking to its end; -1 when unknown.
long MeasureStream(FILE* stream)
{
    if (fseek(stream, 0, SEEK_END) != 0)
        return -1;
    const long length = ftell(stream);
    if (fseek(stream, 0, SEEK_SET) != 0)
        return -1;
    return length;
}
} // namespace

std::size_t GetFileLength(const std::string& path)
{
    // Asked of the open file, not measured through a stream: seeking a stream
    // to its end reads the file's last block, and every load asks this first.
    const int descriptor = open(PathToAbsolutePath(path).c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
        return 0;
    struct stat status;
    const bool known = fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode);
    close(descriptor);
    // An empty file, a folder and a file that cannot be opened all give 0, so the result cannot
    // tell them apart.
    return known && status.st_size > 0 ? static_cast<std::size_t>(status.st_size) : 0;
}

// True only when the full length was read; a shorter file gives false, though the buffer may
// already hold its bytes.
bool ReadFilePrefix(const std::string& path, void* buffer, std::size_t length)
{
    FILE* stream = OpenStream(path, kReadPermission);
    if (stream == nullptr)
        return false;
    const bool complete = fread(buffer, 1, length, stream) == length;
    fclose(stream);
    return complete;
}

bool ReadFileToString(std::string& out, const std::string& path)
{
    FILE* stream = OpenStream(path, kReadPermission);
    if (stream == nullptr)
        return false;
    // Leaves the stream back at its start, which the read below relies on.
    const long length = MeasureStream(stream);
    bool success = false;
    if (length >= 0)
    {
        out.assign(static_cast<std::size_t>(length), '\0');
        // An empty file counts as success without a read. A short read clears the text, so no
        // half-filled string is handed out; if the open or the measuring fails, out keeps its old
        // content.
        success = length == 0 || fread(&out[0], 1, out.size(), stream) == out.size();
        if (!success)
            out.clear();
    }
    fclose(stream);
    return success;
}

bool WriteFileBytes(const void* data, std::size_t size, const std::string& path)
{
    FILE* stream = OpenStream(path, kWritePermission);
    if (stream == nullptr)
        return false;
    bool success = size == 0 || fwrite(data, 1, size, stream) == size;
    // Closing flushes the last buffered bytes, so an error such as a full disk may show only here,
    // after fwrite has reported success.
    if (fclose(stream) != 0)
        success = false;
    return success;
}
