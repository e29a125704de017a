// What every handheld dialog shares: it covers the device screen over its parent (and follows
// the parent when it moves or changes size), its background is the dialog colour
// (PaintDialogBackground), its icon buttons are flat with the picture above the text, and
// Cancel ends it with nothing changed (EndDialogCancel). Dialogs end the same way whether they
// were shown modally or, as tests show them, modelessly.
#pragma once

#include <wx/dialog.h>

#include <initializer_list>

class CIconButton;
class wxPaintEvent;

class CHhDialog : public wxDialog {
public:
    CHhDialog(wxWindow* parent, const wxString& title);
    ~CHhDialog() override;

    // A button with the dialogs' look: flat, picture above text, the dialog colour at rest and
    // pressed, the focus colour when focused. picture: a name under Res/ ("ok"); size: its size.
    CIconButton* AddIconButton(wxWindowID id, const char* picture, const wxString& text, const wxSize& size);
    // The larger layout: the client area is wider than 400 pixels.
    bool IsLargeLayout() const;
    // A row of buttons, each of size, their tops bottomGap + size's height above the client
    // area's bottom: the first left pixels in, each next step pixels right of the previous.
    void PlaceButtonRow(std::initializer_list<wxWindow*> buttons, int left, int step, const wxSize& size, int bottomGap);
    // Ends the dialog with code (wxID_OK, wxID_CANCEL, ...).
    void EndDialog(int code);
    // The shared Cancel handler: ends with wxID_CANCEL, nothing stored.
    void EndDialogCancel() { EndDialog(wxID_CANCEL); }

protected:
    // The shared paint handler: the client area in the dialog colour.
    void PaintDialogBackground(wxPaintEvent& event);

private:
    void onParentMoveOrSize(wxEvent& event);
};
