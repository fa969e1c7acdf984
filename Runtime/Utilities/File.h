#pragma once
// The engine's file layer over the system's buffered streams: the data folder
// that relative paths resolve against, the `File` class, and whole-file helpers.
//
// Sections: data folder; File; whole-file operations.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

// ---- Data folder --------------------------------------------------------------
// Set once at start-up, before other threads run; only read afterwards.
void SetDataFolder(const std::string& path);
const std::string& GetDataFolder();
// The path itself when absolute, else the path inside the data folder.
std::string PathToAbsolutePath(const std::string& path);

// ---- File -----------------------------------------------------------------------
enum FilePermission : std::uint32_t
{
    kReadPermission = 0,
    kWritePermission = 1,      // creates or truncates
    kReadWritePermission = 2,  // the file must exist
    kAppendPermission = 3,     // creates when missing
};

enum FileOpenOptions : std::uint32_t
{
    kSilentReturnOnOpenFail = 1,
    kRetryOnOpenFail = 2, // up to 4 more attempts, 0.2 s apart
};

// Opens the resolved path in one of the four modes; null on failure or an unknown mode.
FILE* OpenStream(const std::string& path, std::uint32_t mode);

class File
{
public:
    File() = default;
    ~File();
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    bool Open(const std::string& path, std::uint32_t mode, std::uint32_t options = 0);
    bool Close();

    // Returns the bytes read; 0 (and position -1) on a failed seek or read.
    int Read(int position, void* buffer, int size);
    bool Write(int position, const void* buffer, int size);
    // Writes where the stream stands, without seeking.
    bool Write(const void* buffer, int size);

    int GetPosition() const { return m_Position; }
    const std::string& GetPath() const { return m_Path; }
    bool IsOpen() const { return m_Handle != nullptr; }
    // Gives the stream a buffer of its own of this size; before the first
    // read or write only. The buffer lives until the file is closed.
    void SetBufferSize(std::size_t size);

private:
    bool SeekTo(int position);
    friend bool TryExclusiveFileLock(File& file, bool& locked);

    int m_Position = 0;
    std::string m_Path;
    FILE* m_Handle = nullptr;
    std::unique_ptr<char[]> m_Buffer;
};

// For the folder layer's in-use test: tries an exclusive, non-blocking advisory
// lock on an open file and releases it at once. False when the file is not open.
bool TryExclusiveFileLock(File& file, bool& locked);

// ---- Whole-file operations ----------------------------------------------------------
// 0 when the file cannot be opened.
std::size_t GetFileLength(const std::string& path);
// False when the file is shorter than length or cannot be opened.
bool ReadFilePrefix(const std::string& path, void* buffer, std::size_t length);
bool ReadFileToString(std::string& out, const std::string& path);
bool WriteFileBytes(const void* data, std::size_t size, const std::string& path);
