#pragma once
// The one installed implementation of a service interface, or the service's
// Null implementation while nothing is installed; the slot behind each
// service's Set/Get/IsInstalled installer. The installer keeps no ownership.

template <class Service, class NullService>
class ServiceSlot
{
public:
    void Set(Service* service) { m_Installed = service; }
    Service& Get() { return m_Installed != nullptr ? *m_Installed : m_Null; }
    bool IsInstalled() const { return m_Installed != nullptr; }

private:
    NullService m_Null;
    Service* m_Installed = nullptr;
};
