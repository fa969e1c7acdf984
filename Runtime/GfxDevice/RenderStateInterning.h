#pragma once
// The intern table of one render-state kind: equal descriptors (byte for
// byte) share one record, and a record never moves or goes away while the
// table lives, so its address is the handle passes keep. A device's record
// type derives from the Device*State handle type (the descriptor copy comes
// first) and adds the values the device translated once.

#include <map>

#include "Runtime/GfxDevice/GfxDeviceTypes.h"

template <class Descriptor, class Record>
class RenderStateInternTable
{
public:
    // translate(record) fills the device's values of a new record.
    template <class Translate>
    Record* Intern(const Descriptor& descriptor, Translate translate)
    {
        auto found = m_Records.find(descriptor);
        if (found != m_Records.end())
            return &found->second;
        Record record;
        record.sourceState = descriptor;
        translate(record);
        return &m_Records.emplace(descriptor, record).first->second;
    }
    Record* Intern(const Descriptor& descriptor)
    {
        return Intern(descriptor, [](Record&) {});
    }

    size_t size() const { return m_Records.size(); }

private:
    std::map<Descriptor, Record, DescriptorBytesLess<Descriptor>> m_Records;
};
