// The main frame's status bar: the help text, the location text of the map view, the zoom
// button ("100%", a face that sends its command and an arrow that opens the zoom menu), the
// zoom tool bar (100 %, fit, area zoom) and the zoom slider (0..180, see FrameLayout.h). Its
// controls send their commands to the frame like menu items; the slider zooms the document's
// shown map view. The document and the map views reach it as their StatusPane_V.
#pragma once

#include <wx/statusbr.h>

#include "app/desktop/panes/status/StatusPane.h"

class wxButton;
class wxSlider;
class wxAuiToolBar;
class CLomzoDoc;

class CMyStatusBar : public wxStatusBar, public StatusPane_V {
public:
    enum field_E { fieldHelp, fieldLocation, fieldZoomButton, fieldZoomTools, fieldZoomSlider, fieldCount };

    // doc: the document whose shown view the slider zooms; may be null (nothing to zoom).
    CMyStatusBar(wxWindow* parent, CLomzoDoc* doc);

    // StatusPane_V
    void SetLocationText(std::u16string_view text) override;
    // The label "125%", and the slider at the zoom's position (zooms outside 10..460 % at the
    // nearest end).
    void ShowZoom(int zoom) override;

    // The location field widens to a text that does not fit (a calibrated map's latitude and
    // longitude); it never narrows again, so that the bar does not jump as the pointer moves.
    void SetLocationText(const wxString& text);
    wxString GetLocationText() const { return GetStatusText(fieldLocation); }
    void SetZoomLabel(const wxString& text);
    wxString GetZoomLabel() const;
    void SetSliderPos(int pos);
    int GetSliderPos() const;
    void SetSliderTip(const wxString& text);

    wxButton* ZoomButton() const { return zoomButton_; }
    wxAuiToolBar* ZoomTools() const { return zoomTools_; }
    wxSlider* ZoomSlider() const { return slider_; }
    // The zoom button's menu: zoom in and out, then the fixed zooms from 400 % to 10 %.
    void ShowZoomMenu();

private:
    void placeControls();
    int zoomArrowWidth() const { return FromDIP(18); }
    void onSize(wxSizeEvent& event);
    void onSlider(int pos);

    wxButton* zoomButton_ = nullptr;
    wxButton* zoomMenuButton_ = nullptr;
    wxAuiToolBar* zoomTools_ = nullptr;
    wxSlider* slider_ = nullptr;
    CLomzoDoc* doc_;
    int widths_[fieldCount] = {};  // of the fields, as wxStatusBar takes them
};
