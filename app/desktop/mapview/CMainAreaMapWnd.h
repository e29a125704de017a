// The editor's map view window: a thin wx window over mainMapView_C. It feeds the model the
// mouse, keyboard, timer, size and command events, prepares the model's overlay items and has
// mapCompositor_C paint the map with them on top. Every decision is the model's.
#pragma once

#include <wx/bitmap.h>
#include <wx/timer.h>
#include <wx/window.h>

#include <memory>
#include <vector>

#include "app/desktop/icons/IconImageList.h"
#include "app/desktop/mapview/mainMapView.h"
#include "app/desktop/mapview/mapCompositor.h"

class wxDC;

class CMainAreaMapWnd : public wxWindow {
public:
    // The bitmap of a project icon by its file name; a null bitmap draws a plain marker.
    using iconLookup_F = iconPictureLookup_F;

    CMainAreaMapWnd(wxWindow* parent, mapViewEnv_V* env, wxWindowID id = wxID_ANY);
    ~CMainAreaMapWnd() override;

    mainMapView_C& View() { return view_; }
    void SetIconLookup(iconLookup_F lookup) { compositor_.SetIconLookup(std::move(lookup)); }
    // The icons' pictures changed: they are looked up again for the next paint.
    void IconsChanged();
    // The context menu of the view at a client point (what a right click opens).
    wxMenu* BuildContextMenu();

    // Paints the view into any DC of the client size (the paint handler, screenshots, tests):
    // only what Prepare made ready, nothing is decoded or scaled here.
    void PaintInto(wxDC& dc, const wxRect& dirty);
    // The whole client area as the screen shows it (what Print and Print Preview put on paper).
    wxBitmap Picture();
    // Makes the whole client area ready to paint: the display tiles of the map, or on the
    // global map the pictures of the calibrated maps at their places. A map's view without a
    // picture is asked to load it (a large one in steps: nothing, then the reduced picture,
    // then the whole one, each step refreshing the global map); a map whose picture cannot be
    // opened is tried once and reported once, after the next paint. Cheap when nothing
    // changed. Every refresh runs it first.
    void Prepare();
    void Refresh(bool eraseBackground = true, const wxRect* rect = nullptr) override;
    // What paints the view, made ready by Prepare.
    mapCompositor_C& Compositor() { return compositor_; }
    // How often the view was prepared (tests).
    size_t PrepareCount() const { return prepares_; }

private:
    class host_C;
    void onPaint(wxPaintEvent&);
    void onSize(wxSizeEvent&);
    void onLeftDown(wxMouseEvent&);
    void onLeftUp(wxMouseEvent&);
    void onMotion(wxMouseEvent&);
    void onCaptureLost(wxMouseCaptureLostEvent&);
    void onTimer(wxTimerEvent&);
    void onKeyDown(wxKeyEvent&);
    void onContextMenu(wxContextMenuEvent&);
    void onSetCursor(wxSetCursorEvent&);
    void onCommand(wxCommandEvent&);
    void onUpdateUI(wxUpdateUIEvent&);
    void onShow(wxShowEvent&);
    void printPicture(bool preview);

    void updateCursor();
    mapViewState_S currentState() const { return mapViewState_S::Of(view_); }
    // The sprites of the prepared items; the rest follow while the program waits.
    void prepareSprites();

    mainMapView_C view_;
    std::unique_ptr<host_C> host_;
    wxTimer dragTimer_;
    mapCompositor_C compositor_;
    // The overlay items of the whole client area as Prepare found them (for preparedFor_);
    // every change of the view refreshes, which prepares again, and the paint that follows
    // draws them instead of building them again.
    mapViewState_S preparedFor_;
    std::vector<overlayItem_S> overlay_;
    bool overlayReady_ = false;
    bool overlayUnpainted_ = false;
    size_t prepares_ = 0;
    bool prepareWhenShown_ = false;  // a refresh came while the view was hidden
    bool moreSpritesAsked_ = false;
};
