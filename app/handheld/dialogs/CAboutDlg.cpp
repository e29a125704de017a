/*
 * Builds the About dialog's icon and text controls, then lays them out on each size event from
 * measures taken in the large font. The constructor calls OnSize once itself, so the controls are
 * placed before any size event arrives. OnPaint fills the client area with the white brush.
 */
#include "app/handheld/dialogs/CAboutDlg.h"

#include <wx/dcclient.h>
#include <wx/stattext.h>

#include "app/handheld/wxbase/CIconButton.h"
#include "app/handheld/wxbase/HhLook.h"
#include "app/handheld/ui/AboutLayout.h"
#include "base/settings/vuWxText.h"

namespace {

constexpr unsigned whiteRgb = 0xFFFFFF;

// Keeps the pixel size of the handheld font but asks for a named face; when that face cannot be
// made, the handheld font itself is used.
wxFont aboutFont(double points, bool bold) {
    const wxFont base = HhFont(points, bold);
    wxFont font(wxFontInfo(base.GetPixelSize()).FaceName("Georgia").Bold(bold));
    return font.IsOk() ? font : base;
}

}  // namespace

CAboutDlg::CAboutDlg(wxWindow* parent)
    : CHhDialog(parent, "About Ravlet"), large_(aboutFont(11, true)), normal_(aboutFont(10, false)) {
    SetBackgroundColour(HhColour(whiteRgb));
    icon_ = new CIconButton(this, aboutIconId, "", HhPicture("ravlet-handheld", aboutIconEdgePx),
                            wxSize(aboutIconEdgePx, aboutIconEdgePx));
    icon_->SetFlat(true, false);
    for (int i : {0, 2, 4}) icon_->SetColor(i, whiteRgb, false);
    icon_->SetURL(webAddress);
    CreateTexts();

    Bind(wxEVT_PAINT, &CAboutDlg::OnPaint, this);
    Bind(wxEVT_SIZE, &CAboutDlg::OnSize, this);
    // Bound on each text as well as on the dialog, since a click on a static text goes to the text
    // control; the icon gets no such handler, so tapping it opens its address instead.
    const auto close = [this](wxMouseEvent&) { EndDialog(wxID_OK); };
    Bind(wxEVT_LEFT_UP, close);
    for (wxStaticText* text : texts_) text->Bind(wxEVT_LEFT_UP, close);
    wxSizeEvent first(GetClientSize());
    OnSize(first);
}

void CAboutDlg::CreateTexts() {
    for (const aboutText_S& line : HhAboutTexts(__DATE__)) {
        auto* text = new wxStaticText(this, line.id, vuToWxString(vuWString_C(line.text)), wxDefaultPosition, wxDefaultSize,
                                      wxALIGN_CENTRE_HORIZONTAL | wxST_NO_AUTORESIZE);
        text->SetFont(line.large ? large_ : normal_);
        text->SetBackgroundColour(HhColour(whiteRgb));
        text->SetForegroundColour(*wxBLACK);
        texts_.push_back(text);
    }
}

void CAboutDlg::OnSize(wxSizeEvent& event) {
    wxClientDC dc(this);
    dc.SetFont(large_);
    const wxFontMetrics m = dc.GetFontMetrics();
    // One line's pitch: for example height 14, internal leading 2 and external leading 1 give 18
    // pixels.
    const int line = m.height + m.internalLeading + 2 * m.externalLeading;
    std::vector<aboutRect_S> sizes;
    for (wxStaticText* text : texts_) {
        const wxSize size = dc.GetTextExtent(text->GetLabel());  // every box measured in the large font
        sizes.push_back({0, 0, size.x, size.y});
    }
    const wxSize client = GetClientSize();
    const aboutLayout_S at = HhLayoutAbout(client.x, client.y, line, dc.GetCharWidth(), sizes);
    icon_->SetSize(at.icon.x, at.icon.y, at.icon.width, at.icon.height);
    // Bounded by both counts, so a layout with fewer rectangles than texts leaves the extra texts
    // where they are.
    for (size_t i = 0; i < texts_.size() && i < at.texts.size(); ++i)
        texts_[i]->SetSize(at.texts[i].x, at.texts[i].y, at.texts[i].width, at.texts[i].height);
    event.Skip();
}

void CAboutDlg::OnPaint(wxPaintEvent&) {
    wxPaintDC dc(this);
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(*wxWHITE_BRUSH);
    const wxSize size = GetClientSize();
    dc.DrawRectangle(0, 0, size.x, size.y);
}
