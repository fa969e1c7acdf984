#pragma once
// CursorSource: what the software cursor asks of the area that owns the
// pointer: whether the cursor shows and where the mouse is. No area of the
// player provides it yet, so the NullCursorSource answers there: the cursor
// is hidden (and the software cursor is not drawn).
//
// Sections: the interface; the installer.

#include "Runtime/Math/Vector2.h"

// ---- The interface -------------------------------------------------------------------------
class CursorSource
{
public:
    virtual ~CursorSource() = default;
    virtual bool IsCursorVisible() = 0;
    virtual Vector2f GetMousePosition() = 0;
};

class NullCursorSource : public CursorSource
{
public:
    bool IsCursorVisible() override { return false; }
    Vector2f GetMousePosition() override { return Vector2f(); }
};

// ---- The installer ----------------------------------------------------------------------------
// The caller keeps ownership; null puts the NullCursorSource back.
void SetCursorSource(CursorSource* source);
// The installed source, else the NullCursorSource.
CursorSource& GetCursorSource();
bool IsCursorSourceInstalled();
