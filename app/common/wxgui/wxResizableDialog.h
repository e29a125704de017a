// A resizable dialog that keeps its size and place in the settings, in the group of dialog
// positions (kDialogPositionsKey) under "{className}-Saved-Position".
//
// Rules:
//   1. With nothing usable stored (no entry, or a place off every display), the dialog opens
//      centred on its parent (on the screen without one).
//   2. A stored placement comes back exactly: the same place and the same client size. The size
//      kept is the client area's, never the outer frame's, so a frame border the window system
//      adds cannot make the dialog grow from one opening to the next.
//   3. A stored size under the dialog's minimum (its laid-out size) is not used.
//   4. The placement is saved whenever the dialog ends its modal run.
#pragma once

#include <string>
#include <string_view>

#include <wx/dialog.h>

class wxSizer;

class wxResizableDialog_C : public wxDialog {
public:
    wxResizableDialog_C(wxWindow* parent, const wxString& title, std::u16string_view className);

    // Places the dialog, runs it, saves where it was left.
    int ShowModal() override;
    // Ends the dialog with code, whether it runs modal or is only shown (as the GUI tests show it).
    void Finish(int code);

    // The two halves of ShowModal, for a dialog shown without a loop of its own.
    void PlaceAsStored();
    void SavePlacement();

protected:
    // Lays the content out above a line and the buttons (right-aligned), fits the dialog and makes
    // that size its minimum.
    void LayOut(wxSizer* content, wxSizer* buttons);

private:
    std::u16string entry_;
};
