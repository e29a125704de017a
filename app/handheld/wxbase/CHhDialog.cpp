#include "app/handheld/wxbase/CHhDialog.h"

#include <wx/dcclient.h>

#include "app/common/wxgui/wxDialogEnd.h"
#include "app/handheld/wxbase/CIconButton.h"
#include "app/handheld/wxbase/HhLook.h"

CHhDialog::CHhDialog(wxWindow* parent, const wxString& title)
    : wxDialog(parent, wxID_ANY, title, wxDefaultPosition, wxDefaultSize, wxCAPTION) {
    HhUseDialogBackground(this);
    SetFont(HhFont(8));
    // Full screen over the program's window: the frame's own size and place. Before the window
    // manager has framed the program's window (the start-up's first dialog) its size may still
    // be a passing one, smaller than the device screen: the dialog is laid out at least at the
    // screen's size, never at a size that leaves its controls negative room.
    const HhScreen_S& screen = HhGetScreen();
    wxSize size(screen.widthPx, screen.heightPx);
    if (parent) size.IncTo(parent->GetSize());
    SetSize(size);
    SetSizeHints(size, size);
    if (parent) {
        SetPosition(parent->GetPosition());
        // The window manager may place and frame the program's window only after this dialog
        // was made (the start-up's first dialog), or the user may move it: the dialog stays
        // over it.
        parent->Bind(wxEVT_MOVE, &CHhDialog::onParentMoveOrSize, this);
        parent->Bind(wxEVT_SIZE, &CHhDialog::onParentMoveOrSize, this);
    }
    Bind(wxEVT_PAINT, &CHhDialog::PaintDialogBackground, this);
    // Cancel, Escape and closing the window all end here.
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { EndDialogCancel(); }, wxID_CANCEL);
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { EndDialogCancel(); });
}

CHhDialog::~CHhDialog() {
    if (wxWindow* parent = GetParent()) {
        parent->Unbind(wxEVT_MOVE, &CHhDialog::onParentMoveOrSize, this);
        parent->Unbind(wxEVT_SIZE, &CHhDialog::onParentMoveOrSize, this);
    }
}

void CHhDialog::onParentMoveOrSize(wxEvent& event) {
    // Once the toolkit is done with the parent's change: a move asked for inside it is lost.
    CallAfter([this] {
        wxWindow* parent = GetParent();
        if (!parent) return;
        const wxRect place(parent->GetPosition(), parent->GetSize());
        if (place == GetRect()) return;
        SetSizeHints(place.GetSize(), place.GetSize());
        SetSize(place);
    });
    event.Skip();
}

CIconButton* CHhDialog::AddIconButton(wxWindowID id, const char* picture, const wxString& text, const wxSize& size) {
    auto* button = new CIconButton(this, id, text, HhPicture(picture, 32), size);
    button->SetAlign(1, false);
    button->SetColor(0, hhDialogRgb, false);
    button->SetColor(2, hhDialogRgb, false);
    button->SetColor(4, hhFocusRgb, false);
    return button;
}

bool CHhDialog::IsLargeLayout() const { return GetClientSize().x > 400; }

void CHhDialog::PlaceButtonRow(std::initializer_list<wxWindow*> buttons, int left, int step, const wxSize& size,
                               int bottomGap) {
    const int top = GetClientSize().y - bottomGap - size.y;
    int x = left;
    for (wxWindow* button : buttons) {
        button->SetSize(x, top, size.x, size.y);
        x += step;
    }
}

void CHhDialog::EndDialog(int code) {
    wxEndDialogWith(*this, code);
}

void CHhDialog::PaintDialogBackground(wxPaintEvent&) {
    wxPaintDC dc(this);
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(HhColour(hhDialogRgb)));
    const wxSize size = GetClientSize();
    dc.DrawRectangle(0, 0, size.x, size.y);
}
