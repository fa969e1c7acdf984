#pragma once
// DeferredObjectPtr: a typed pointer field resolved on first use. Its one
// pointer-sized word holds 0, the object's address (at least 4-aligned, so bit
// 0 is clear) or, while unresolved, (instance ID | 1).

#include <cstdint>

class Object;

// Resolves an unresolved word in place; see PPtr.h for the class check.
Object* ResolveDeferredObjectWord(uintptr_t& word, int classID);
int32_t GetDeferredObjectInstanceID(uintptr_t word);
// Whether the word names the object, without resolving it.
bool DeferredObjectWordNames(uintptr_t word, const Object& object);

template <class T>
class DeferredObjectPtr
{
public:
    DeferredObjectPtr() : m_Word(0) {}
    DeferredObjectPtr(T* object) : m_Word(reinterpret_cast<uintptr_t>(object)) {}

    void SetObject(T* object) { m_Word = reinterpret_cast<uintptr_t>(object); }
    void SetInstanceIDUnresolved(int32_t instanceID)
    {
        m_Word = static_cast<uintptr_t>(static_cast<intptr_t>(instanceID)) | 1u;
    }
    bool IsUnresolved() const { return (m_Word & 1u) != 0; }
    uintptr_t GetWord() const { return m_Word; }
    // Does not resolve.
    int32_t GetInstanceID() const { return GetDeferredObjectInstanceID(m_Word); }
    // Neither resolves (so never loads) nor reads the object the word holds.
    bool Names(const Object& object) const { return DeferredObjectWordNames(m_Word, object); }

    T* Get() const
    {
        if (m_Word & 1u)
            ResolveDeferredObjectWord(m_Word, T::kClassID);
        return reinterpret_cast<T*>(m_Word);
    }
    operator T*() const { return Get(); }
    T* operator->() const { return Get(); }

private:
    mutable uintptr_t m_Word;
};
