#pragma once

#include <cstring>
#include <type_traits>

// A transfer that sets the one stored number field it names, as a file read
// would (so a damaged value gets past the setters' checks), and leaves the
// rest of the object as it stands.
class StoredFieldSetter
{
public:
    static constexpr bool IsReading() { return true; }
    static constexpr bool IsWriting() { return false; }
    StoredFieldSetter(const char* name, double value) : m_Name(name), m_Value(value) {}
    int GetFlags() const { return 0; }
    void SetVersion(int) {}
    void Align() {}
    template <class T>
    void Transfer(const char* name, T& value, int = 0)
    {
        if constexpr (std::is_arithmetic_v<T>)
            if (std::strcmp(name, m_Name) == 0)
                value = static_cast<T>(m_Value);
    }

private:
    const char* m_Name;
    double m_Value;
};
