#include "app/desktop/gui/StatusBar.h"

#include <algorithm>
#include <iterator>
#include <memory>

#include <wx/button.h>
#include <wx/menu.h>
#include <wx/slider.h>
#include <wx/aui/auibar.h>

#include "app/desktop/wxbase/CommandUi.h"
#include "app/desktop/logic/DesktopCommands.h"
#include "app/desktop/logic/FrameLayout.h"
#include "app/desktop/logic/LomzoDoc.h"
#include "base/settings/vuWxText.h"

namespace {
const char kLocationInitial[] = "    Location Info     ";
}

CMyStatusBar::CMyStatusBar(wxWindow* parent, CLomzoDoc* doc)
    : wxStatusBar(parent, wxID_ANY, wxSTB_DEFAULT_STYLE), doc_(doc) {
    SetName("CMyStatusBar");

    zoomButton_ = new wxButton(this, cmdZoomButton, "100%", wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
    zoomButton_->SetToolTip("Change Zoom Level");
    zoomButton_->SetBitmap(DesktopCommandBitmap(cmdZoomButton));
    zoomMenuButton_ = new wxButton(this, wxID_ANY, wxString::FromUTF8("\xe2\x96\xbe"), wxDefaultPosition,
                                   wxDefaultSize, wxBU_EXACTFIT);
    zoomMenuButton_->SetToolTip("Change Zoom Level");
    zoomMenuButton_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { ShowZoomMenu(); });
    // The face sends the zoom button's command like a menu item.
    zoomButton_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        wxCommandEvent command(wxEVT_MENU, cmdZoomButton);
        command.SetEventObject(zoomButton_);
        GetParent()->GetEventHandler()->ProcessEvent(command);
    });

    zoomTools_ = new wxAuiToolBar(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                  wxAUI_TB_HORIZONTAL | wxAUI_TB_PLAIN_BACKGROUND);
    zoomTools_->SetName("ZoomToolbar");
    zoomTools_->SetToolBitmapSize(FromDIP(wxSize(16, 16)));
    AddDesktopTools(zoomTools_, DesktopZoomToolBar());
    zoomTools_->Realize();

    slider_ = new wxSlider(this, wxID_ANY, kZoomSliderStart, kZoomSliderMin, kZoomSliderMax, wxDefaultPosition,
                           FromDIP(wxSize(180, 20)), wxSL_HORIZONTAL);
    slider_->SetName("ZoomSlider");
    slider_->SetPageSize(kZoomSliderPage);
    slider_->SetToolTip("Zoom");
    // While dragged, or moved by keys, clicks and the wheel.
    slider_->Bind(wxEVT_SLIDER, [this](wxCommandEvent& event) { onSlider(event.GetInt()); });

    // At least 25 pixels, and tall enough for the slider and the button (GTK squeezes neither).
    SetMinHeight(std::max({FromDIP(25), slider_->GetBestSize().y, zoomButton_->GetBestSize().y}) + 2);

    const int location = GetTextExtent(kLocationInitial).x + FromDIP(16);
    // The zoom button's field holds its picture, the widest zoom the slider gives and the arrow.
    zoomButton_->SetLabel("460%");
    const int zoomField = std::max(FromDIP(70), zoomButton_->GetBestSize().x + FromDIP(8) + zoomArrowWidth());
    zoomButton_->SetLabel("100%");
    const int widths[fieldCount] = {-1, location, zoomField, zoomTools_->GetBestSize().x + FromDIP(4), FromDIP(180)};
    std::copy(std::begin(widths), std::end(widths), widths_);
    SetFieldsCount(fieldCount, widths_);
    SetStatusText(kLocationInitial, fieldLocation);
    Bind(wxEVT_SIZE, &CMyStatusBar::onSize, this);
    placeControls();
}

void CMyStatusBar::SetZoomLabel(const wxString& text) { zoomButton_->SetLabel(text); }
wxString CMyStatusBar::GetZoomLabel() const { return zoomButton_->GetLabel(); }
void CMyStatusBar::SetSliderPos(int pos) { slider_->SetValue(pos); }
int CMyStatusBar::GetSliderPos() const { return slider_->GetValue(); }
void CMyStatusBar::SetSliderTip(const wxString& text) { slider_->SetToolTip(text); }

void CMyStatusBar::SetLocationText(std::u16string_view text) { SetLocationText(vuToWxString(text)); }

void CMyStatusBar::SetLocationText(const wxString& text) {
    // A tab shows as a wide gap; measured as four blanks.
    wxString shown = text;
    shown.Replace("\t", "    ");
    const int needed = GetTextExtent(shown).x + FromDIP(16);
    if (needed > widths_[fieldLocation]) {
        widths_[fieldLocation] = needed;
        SetStatusWidths(fieldCount, widths_);
        placeControls();
    }
    SetStatusText(text, fieldLocation);
}

void CMyStatusBar::ShowZoom(int zoom) {
    SetZoomLabel(vuToWxString(ZoomLabelText(zoom)));
    SetSliderPos(SliderPosOfZoom(zoom));
}

void CMyStatusBar::onSlider(int pos) {
    if (!doc_ || !doc_->CanZoom()) {
        // Nothing to zoom: the thumb goes back to the zoom the button shows.
        ShowZoom(doc_ && doc_->GetActiveMapWnd() ? doc_->GetActiveMapWnd()->GetZoom() : 100);
        return;
    }
    const int zoom = ZoomOfSliderPos(pos);
    SetSliderTip(vuToWxString(ZoomLabelText(zoom)));
    SetZoomLabel(vuToWxString(ZoomLabelText(zoom)));
    doc_->GetActiveMapWnd()->SetZoom(zoom);
}

void CMyStatusBar::ShowZoomMenu() {
    std::unique_ptr<wxMenu> menu(BuildDesktopMenu(DesktopZoomMenu()));
    // The items' commands and update events go up to the frame, as the menu bar's do.
    PopupMenu(menu.get(), zoomButton_->GetPosition());
}

void CMyStatusBar::placeControls() {
    // Before the bar has its height the fields are too small for any control.
    auto fits = [this](const wxRect& r) { return r.height >= FromDIP(12) && r.width >= FromDIP(12); };
    auto place = [&](wxWindow* w, int field, int width) {
        wxRect r;
        if (!GetFieldRect(field, r) || !fits(r)) return;
        const wxSize best = w->GetBestSize();
        const int height = std::min(r.height, std::max(best.y, r.height - 2));
        w->SetSize(r.x, r.y + (r.height - height) / 2, width > 0 ? width : r.width, height);
    };
    wxRect r;
    if (GetFieldRect(fieldZoomButton, r) && fits(r)) {
        const int arrow = zoomArrowWidth();
        zoomButton_->SetSize(r.x, r.y, r.width - arrow, r.height);
        zoomMenuButton_->SetSize(r.x + r.width - arrow, r.y, arrow, r.height);
    }
    place(zoomTools_, fieldZoomTools, 0);
    place(slider_, fieldZoomSlider, 0);
}

void CMyStatusBar::onSize(wxSizeEvent& event) {
    placeControls();
    event.Skip();
}
