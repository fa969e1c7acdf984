#pragma once
// A fresh, empty folder under /tmp for one test, deleted with everything in it
// when the test is done with it (Remove, or the end of the holder's life).
// Only std headers here: web-plugin tests name their platform's file functions
// unqualified, and the engine's of the same names must stay out of sight.

#include <string>

class TemporaryFolder
{
public:
    TemporaryFolder() = default;
    ~TemporaryFolder() { Remove(); }
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    // Makes /tmp/<prefix>-XXXXXX (a folder made earlier is removed first);
    // false when the system could not make one.
    bool Create(const char* prefix);
    void Remove();

    // Empty until Create succeeds.
    const std::string& Path() const { return m_Path; }

private:
    std::string m_Path;
};
