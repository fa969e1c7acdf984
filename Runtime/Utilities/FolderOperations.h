#pragma once
// Folder operations of the file layer. Every path is resolved against the data
// folder first (PathToAbsolutePath).

#include <set>
#include <string>

// Follow symbolic links.
bool IsDirectoryCreated(const std::string& path);
bool IsFileCreated(const std::string& path);

// False when a file of that name exists; true when the directory exists or was made.
bool CreateDirectory(const std::string& path);
// Creates every missing folder on the way.
bool CreateDirectoryTree(const std::string& path);
// Deletes a file, or a directory with everything in it; stops at the first failure.
bool DeleteFileOrDirectory(const std::string& path);

// Fills the set with AppendPathName(path, name) for every entry worth showing:
// hidden names, "CVS", backups ("~") and ".tmp" files are left out.
bool ListFolder(const std::string& path, std::set<std::string>& out);

// A file is in use while another holder keeps an advisory lock on it; a folder
// while any file in it is. A missing path is not in use.
bool IsPathInUse(const std::string& path);
