#pragma once
// The slot behind a hook record of function pointers that an area above
// fills when it starts: the installed record, else an empty one whose members
// are all null. The slot keeps no ownership; main thread only.

template <class Record>
class HookRecordSlot
{
public:
    void Set(const Record* record) { m_Installed = record; }
    const Record& Get() const
    {
        static const Record kEmpty = {};
        return m_Installed != nullptr ? *m_Installed : kEmpty;
    }

private:
    const Record* m_Installed = nullptr;
};
