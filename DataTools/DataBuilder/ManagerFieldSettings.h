#pragma once
// A value the builder writes into one field of a global manager instead of
// its default (--set Class.field=value): a number or a bool in a field the
// manager's transfer names, found through its type tree.

#include <string>
#include <vector>

class Object;

struct ManagerFieldSetting
{
    std::string className;
    std::string field;
    std::string value;
};

// "Class.field=value"; false with the reason otherwise.
bool ParseManagerFieldSetting(const std::string& text, ManagerFieldSetting& setting, std::string& reason);
// Writes the value into the object's field; false with the reason when the
// field is missing, not a number or bool, or the value does not fit it.
bool ApplyManagerFieldSetting(Object& object, const ManagerFieldSetting& setting, std::string& reason);
// Each setting against a fresh object of its class, which must be a global
// manager's; false with the first refused setting named.
bool CheckManagerFieldSettings(const std::vector<ManagerFieldSetting>& settings, std::string& reason);
