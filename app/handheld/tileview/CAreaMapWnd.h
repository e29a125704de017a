// The handheld's map view window: the whole client area of the main frame. It feeds pen (left
// button), right click, key, timer and command events to its AreaMapModel_C and paints what
// the model's paint plan says, from cached tiles. Nothing here decides anything.
#pragma once

#include <wx/bitmap.h>
#include <wx/font.h>
#include <wx/menu.h>
#include <wx/timer.h>
#include <wx/window.h>

#include <functional>
#include <optional>

#include "app/handheld/platform/HhScreen.h"
#include "app/handheld/tileview/AreaMapModel.h"
#include "app/handheld/tileview/wxTileDraw.h"
#include "app/handheld/ui/MapButtonBar.h"

class CAreaMapWnd : public wxWindow, private AreaMapHost_V {
public:
    // What the program supplies; each may be left empty.
    struct services_S {
        // The tile folder of a map of the open project (the workspace manager's answer).
        std::function<vuWString_C(kwnMapRec_S*)> gridFolder;
        // The overview setting of the options.
        std::function<bool()> overviewOn;
        // The picture of a POI's type at the icon size, loading it on first use; an empty bitmap
        // draws the default POI icon. Redraw asks for every POI in view before the paint, so
        // the paint only finds pictures already loaded.
        std::function<wxBitmap(kwnPoiRec_S*)> typeIcon;
        // Shows a tap-and-hold menu; empty: PopupMenu. Tests record it instead.
        std::function<void(wxMenu&, wxPoint)> popup;
        // The program's questions and messages (a failed write's text); empty: none shown.
        std::function<PrjPrompts_V*()> prompts;
    };

    // dialogs: the dialog factory (not owned; null: none of them shows anything); screen: the
    // device screen, for the drawing metrics and the labels' point size.
    CAreaMapWnd(wxWindow* parent, AreaMapDialogs_V* dialogs, const HhScreen_S& screen, wxWindowID id = wxID_ANY);
    ~CAreaMapWnd() override;

    AreaMapModel_C& Model() { return model_; }
    void SetServices(services_S services) { services_ = std::move(services); }
    // True when id is one of the view's commands (then it was carried out).
    bool DoCommand(int id) { return model_.Command(id); }
    const wxTileLoader_C& Loader() const { return loader_; }
    // The pictures of the Details and Take Note buttons, drawn at their own size from the
    // buttons' top-left corner; until set, plain pictures drawn here.
    void SetButtonIcons(const wxBitmap& details, const wxBitmap& note);
    const MapOverlayButtons_C& Buttons() const { return buttons_; }
    // Repaints soon; with the model's full-draw flag set the visible tiles are decoded first.
    void Redraw() override;

    // The menu of a tap-and-hold menu id (amMenuMap, amMenuPoi).
    static void FillMenu(wxMenu& menu, int menuId);

private:
    // AreaMapHost_V
    void StartTimer(int id, int ms) override;
    void StopTimer(int id) override;
    void ShowMenu(int menuId, pxPoint_S client) override;
    bool IsOverviewOn() const override { return services_.overviewOn && services_.overviewOn(); }
    vuWString_C MapGridFolder(kwnMapRec_S* map) override;
    bool OverlayButtonDown(pxPoint_S at) override;
    PrjPrompts_V* Prompts() override { return services_.prompts ? services_.prompts() : nullptr; }
    void OverlayButtonUp(pxPoint_S at) override;

    void onPaint(wxPaintEvent&);
    void onSize(wxSizeEvent&);
    void onLeftDown(wxMouseEvent&);
    void onMotion(wxMouseEvent&);
    void onLeftUp(wxMouseEvent&);
    void onRightDown(wxMouseEvent&);
    void onTimer(wxTimerEvent&);
    void onKeyDown(wxKeyEvent&);
    void onKeyUp(wxKeyEvent&);
    void onMenu(wxCommandEvent&);
    void onUpdateUi(wxUpdateUIEvent&);
    void paintPois(wxDC& dc, const amPaintPlan_S& plan);
    void paintButtons(wxDC& dc);
    // A button's command, into the routing as a menu command would come.
    void sendCommand(int id);
    void popupMenu(int menuId, pxPoint_S client);

    struct heldMenu_S {
        int menuId;
        pxPoint_S client;
    };

    amNoDialogs_C noDialogs_;
    wxTileLoader_C loader_;
    AreaMapModel_C model_;
    services_S services_;
    wxTimer redrawTimer_;
    wxTimer holdTimer_;
    wxBitmap defaultIcon_;   // icon 162: a POI whose type has no icon
    wxBitmap marker_;        // icon 168: the selection marker
    wxFont labelFont_;       // the POI labels' font, made once
    wxMemoryDC tileSource_;  // copies the tiles; holds no bitmap between paints
    MapOverlayButtons_C buttons_;
    wxBitmap detailsIcon_;   // icon 132
    wxBitmap noteIcon_;      // icon 178
    bool penDown_ = false;   // between a left-button press and its release
    // A tap-and-hold menu that waits for the pen to lift (see ShowMenu).
    std::optional<heldMenu_S> heldMenu_;
};
