// The main frame's status bar: the help text, the location text of the map view, the zoom
// button ("100%", a face that sends its command and an arrow that opens the zoom menu), the
// zoom tool bar (100 %, fit, area zoom) and the zoom slider (0..180, see FrameLayout.h). Its
// controls send their commands to the frame like menu items; the slider's moves reach the
// frame through the callback.
#pragma once

#include <functional>

#include <wx/statusbr.h>

class wxButton;
class wxSlider;
class wxAuiToolBar;

class CMyStatusBar : public wxStatusBar {
public:
    enum field_E { fieldHelp, fieldLocation, fieldZoomButton, fieldZoomTools, fieldZoomSlider, fieldCount };

    explicit CMyStatusBar(wxWindow* parent);

    // The slider moved to a position (while dragged, or by keys, clicks and the wheel).
    void SetSliderHandler(std::function<void(int pos)> handler) { onSlider_ = std::move(handler); }

    void SetLocationText(const wxString& text) { SetStatusText(text, fieldLocation); }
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

    wxButton* zoomButton_ = nullptr;
    wxButton* zoomMenuButton_ = nullptr;
    wxAuiToolBar* zoomTools_ = nullptr;
    wxSlider* slider_ = nullptr;
    std::function<void(int)> onSlider_;
};
