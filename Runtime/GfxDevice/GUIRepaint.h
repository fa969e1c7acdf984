#pragma once
// GUIRepaint: what a super-size screen capture asks of the immediate-mode
// GUI: drawing the GUI again over each tile. Provided by the GUI's module
// from its install; until then the NullGUIRepaint answers: no GUI is drawn.
//
// Sections: the interface; the installer.

// ---- The interface -------------------------------------------------------------------------
class GUIRepaint
{
public:
    virtual ~GUIRepaint() = default;
    virtual void RepaintGUI() = 0;
};

class NullGUIRepaint : public GUIRepaint
{
public:
    void RepaintGUI() override {}
};

// ---- The installer ----------------------------------------------------------------------------
// The caller keeps ownership; null puts the NullGUIRepaint back.
void SetGUIRepaint(GUIRepaint* repaint);
// The installed repaint, else the NullGUIRepaint.
GUIRepaint& GetGUIRepaint();
bool IsGUIRepaintInstalled();
