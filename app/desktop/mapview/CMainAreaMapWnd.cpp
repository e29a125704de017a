#include "app/desktop/mapview/CMainAreaMapWnd.h"

#include <wx/app.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/menu.h>
#include <wx/settings.h>
#include <wx/utils.h>

#include <algorithm>
#include <string>

#include "app/desktop/mapview/MapPrintout.h"
#include "app/desktop/mapview/mapViewEnv.h"
#include "base/project/PrjDocument.h"

// ---------------------------------------------------------------- the host

class CMainAreaMapWnd::host_C final : public mapViewHost_V {
public:
    explicit host_C(CMainAreaMapWnd& w) : w_(w) {}
    void Repaint(bool erase) override { w_.Refresh(erase); }
    void DrawNow() override {
        w_.Refresh(false);
        w_.Update();
    }
    void CaptureMouse() override {
        if (!w_.HasCapture()) w_.CaptureMouse();
    }
    void ReleaseMouse() override {
        if (w_.HasCapture()) w_.ReleaseMouse();
    }
    bool HasCapture() const override { return w_.HasCapture(); }
    void StartDragTimer(int ms) override { w_.dragTimer_.StartOnce(ms); }
    void StopDragTimer() override { w_.dragTimer_.Stop(); }
    mvPoint_S GetPointerPos() const override {
        const wxPoint p = w_.ScreenToClient(wxGetMousePosition());
        return {p.x, p.y};
    }
    mvPoint_S ClientToScreen(mvPoint_S p) const override {
        const wxPoint s = w_.ClientToScreen(wxPoint(p.x, p.y));
        return {s.x, s.y};
    }
    mvSize_S GetWindowSize() const override {
        const wxSize s = w_.GetSize();
        return {s.x, s.y};
    }
    void Print(bool preview) override { w_.printPicture(preview); }
    void SetBusy(bool busy) override {
        if (busy) wxBeginBusyCursor();
        else wxEndBusyCursor();
    }
    // The application's queue takes events from any thread; what it runs checks that the
    // view is still there (AreaMapWnd_V drops a step whose view or load is gone).
    uiPost_F UiPoster() const override {
        return [](std::function<void()> work) {
            if (wxTheApp) wxTheApp->CallAfter(std::move(work));
        };
    }

private:
    CMainAreaMapWnd& w_;
};

// ---------------------------------------------------------------- construction

CMainAreaMapWnd::CMainAreaMapWnd(wxWindow* parent, mapViewEnv_V* env, wxWindowID id)
    : wxWindow(parent, id, wxDefaultPosition, wxDefaultSize, wxBORDER_SIMPLE | wxWANTS_CHARS | wxCLIP_CHILDREN),
      view_(env), host_(std::make_unique<host_C>(*this)), dragTimer_(this), compositor_(*this, view_) {
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    view_.SetHost(host_.get());

    Bind(wxEVT_PAINT, &CMainAreaMapWnd::onPaint, this);
    Bind(wxEVT_SIZE, &CMainAreaMapWnd::onSize, this);
    Bind(wxEVT_LEFT_DOWN, &CMainAreaMapWnd::onLeftDown, this);
    Bind(wxEVT_LEFT_UP, &CMainAreaMapWnd::onLeftUp, this);
    Bind(wxEVT_MOTION, &CMainAreaMapWnd::onMotion, this);
    Bind(wxEVT_MOUSE_CAPTURE_LOST, &CMainAreaMapWnd::onCaptureLost, this);
    Bind(wxEVT_TIMER, &CMainAreaMapWnd::onTimer, this, dragTimer_.GetId());
    Bind(wxEVT_KEY_DOWN, &CMainAreaMapWnd::onKeyDown, this);
    Bind(wxEVT_CONTEXT_MENU, &CMainAreaMapWnd::onContextMenu, this);
    Bind(wxEVT_SET_CURSOR, &CMainAreaMapWnd::onSetCursor, this);
    Bind(wxEVT_SHOW, &CMainAreaMapWnd::onShow, this);
    for (const mapViewCommand_S& command : mainMapView_C::Commands()) {
        Bind(wxEVT_MENU, &CMainAreaMapWnd::onCommand, this, command.id);
        Bind(wxEVT_UPDATE_UI, &CMainAreaMapWnd::onUpdateUI, this, command.id);
    }
}

CMainAreaMapWnd::~CMainAreaMapWnd() {
    dragTimer_.Stop();
    if (HasCapture()) ReleaseMouse();
    view_.HidePOIInfoTip();
    view_.SetHost(nullptr);
}

// ---------------------------------------------------------------- events

void CMainAreaMapWnd::onSize(wxSizeEvent& e) {
    const wxSize s = GetClientSize();
    // GTK lays the whole frame out again for many reasons (a control made or gone in another
    // pane): a view whose size stayed is ready as it is. A new size draws it again, which
    // prepares it.
    const mvRect_S& was = view_.Viewport().GetClientRect();
    if (was.Width() != s.x || was.Height() != s.y || was.IsEmpty()) view_.OnSize(s.x, s.y);
    // The tip keeps pointing at its POI.
    if (view_.IsPOIInfoTipShown()) view_.ShowPOIInfoTip(0);
    e.Skip();
}

void CMainAreaMapWnd::onLeftDown(wxMouseEvent& e) {
    SetFocus();
    view_.Mouse().OnLButtonDown({e.GetX(), e.GetY()});
    updateCursor();
}

void CMainAreaMapWnd::onLeftUp(wxMouseEvent& e) {
    view_.Mouse().OnLButtonUp({e.GetX(), e.GetY()});
    updateCursor();
}

void CMainAreaMapWnd::onMotion(wxMouseEvent& e) {
    view_.Mouse().OnMouseMove({e.GetX(), e.GetY()});
    updateCursor();
}

void CMainAreaMapWnd::onCaptureLost(wxMouseCaptureLostEvent&) {
    view_.Mouse().OnCaptureLost();
    updateCursor();
}

void CMainAreaMapWnd::onTimer(wxTimerEvent&) { view_.Mouse().OnDragTimer(); }

void CMainAreaMapWnd::onKeyDown(wxKeyEvent& e) {
    // A handled arrow key is not passed on: GTK would move the focus to the next window with it,
    // and the next press would scroll nothing.
    switch (e.GetKeyCode()) {
        case WXK_DOWN: view_.OnKeyDown(AreaMapWnd_V::keyDown); return;
        case WXK_UP: view_.OnKeyDown(AreaMapWnd_V::keyUp); return;
        case WXK_LEFT: view_.OnKeyDown(AreaMapWnd_V::keyLeft); return;
        case WXK_RIGHT: view_.OnKeyDown(AreaMapWnd_V::keyRight); return;
        case WXK_RETURN:
        case WXK_NUMPAD_ENTER:
            if (view_.OnKeyDown(AreaMapWnd_V::keyEnter)) return;
            break;
        default: break;
    }
    e.Skip();
}

wxMenu* CMainAreaMapWnd::BuildContextMenu() {
    auto* menu = new wxMenu;
    menu->Append(cmdMapAddPOIHere, "&Add New POI");
    menu->Append(cmdMapRemovePOI, "&Remove POI");
    menu->AppendSeparator();
    menu->Append(cmdMapAddCalibPntHere, "Add &Calibration Point");
    menu->Append(cmdMapDeleteCalibPntCtx, "&Delete Calibration Point");
    menu->AppendSeparator();
    menu->Append(cmdMapProperties, "&Properties");
    return menu;
}

void CMainAreaMapWnd::onContextMenu(wxContextMenuEvent& e) {
    wxPoint p = e.GetPosition();
    p = p == wxDefaultPosition ? wxPoint(GetClientSize().x / 2, GetClientSize().y / 2) : ScreenToClient(p);
    view_.OnContextMenu({p.x, p.y});
    std::unique_ptr<wxMenu> menu(BuildContextMenu());
    PopupMenu(menu.get(), p);
}

void CMainAreaMapWnd::updateCursor() {
    if (!view_.Viewport().HasImage()) {
        SetCursor(wxNullCursor);
        return;
    }
    wxStockCursor c = wxCURSOR_ARROW;
    switch (view_.Mouse().GetMode()) {
        case mousePanning:
        case mouseObjectPressed: c = wxCURSOR_SIZING; break;
        case mouseAreaZoom: c = wxCURSOR_MAGNIFIER; break;
        case mouseClickArmed:
            c = view_.GetClickAction() == mapClickAction_E::addPoi ? wxCURSOR_PENCIL : wxCURSOR_CROSS;
            break;
        case mouseObjectUnder: c = wxCURSOR_HAND; break;
        default: break;
    }
    SetCursor(wxCursor(c));
}

void CMainAreaMapWnd::onSetCursor(wxSetCursorEvent& e) {
    updateCursor();
    e.Skip();
}

void CMainAreaMapWnd::onCommand(wxCommandEvent& e) {
    view_.DoCommand(e.GetId());
    updateCursor();
}

void CMainAreaMapWnd::onUpdateUI(wxUpdateUIEvent& e) {
    const mapCmdState_S s = view_.GetCommandState(e.GetId());
    e.Enable(s.enabled);
    if (s.checkable) e.Check(s.checked);
}

wxBitmap CMainAreaMapWnd::Picture() {
    Prepare();
    const wxSize cs = GetClientSize();
    wxBitmap picture(std::max(cs.x, 1), std::max(cs.y, 1));
    wxMemoryDC dc(picture);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    PaintInto(dc, wxRect(cs));
    dc.SelectObject(wxNullBitmap);
    return picture;
}

void CMainAreaMapWnd::printPicture(bool preview) {
    if (!view_.GetCommandState(cmdPrint).enabled) return;
    const wxBitmap picture = Picture();
    const wxString title = GetName().empty() ? wxString("Ravlet") : GetName();
    std::u16string error;
    bool done = false;
    if (preview) {
        done = MapPrinter().Preview(this, new mapPrintout_C(title, picture), new mapPrintout_C(title, picture), error);
    } else {
        mapPrintout_C printout(title, picture);
        done = MapPrinter().Print(this, printout, error);
    }
    if (PrjPrompts_V* prompts = view_.Env().GetPrompts(); prompts && !done) prompts->ShowError(error);
}

void CMainAreaMapWnd::onShow(wxShowEvent& e) {
    if (!e.IsShown() && view_.IsPOIInfoTipShown()) view_.HidePOIInfoTip();
    if (e.IsShown() && prepareWhenShown_) {
        prepareWhenShown_ = false;
        Refresh(false);
    }
    e.Skip();
}

// ---------------------------------------------------------------- preparing

void CMainAreaMapWnd::Refresh(bool eraseBackground, const wxRect* rect) {
    // A hidden view draws nothing: it is made ready when it shows again.
    if (!IsShown()) {
        prepareWhenShown_ = true;
        return;
    }
    Prepare();
    wxWindow::Refresh(eraseBackground, rect);
}

void CMainAreaMapWnd::Prepare() {
    ++prepares_;
    preparedFor_ = currentState();
    overlayReady_ = false;
    const wxSize cs = GetClientSize();
    const mvRect_S client{0, 0, cs.x, cs.y};
    if (!view_.Viewport().HasImage() || client.IsEmpty()) {
        overlay_.clear();
        compositor_.Clear();
        return;
    }
    std::vector<overlayItem_S> items = view_.BuildOverlay(view_.Viewport().ClientRectToImageRect(mapCompositor_C::OverlayArea(client)));
    // The same items need no new pictures: the last look at them made them all, or asked for
    // the rest to follow.
    const bool newItems = !(items == overlay_);
    if (newItems) {
        overlay_ = std::move(items);
        compositor_.ItemsChanged();
    }
    overlayReady_ = overlayUnpainted_ = true;
    if (view_.IsGlobalMap()) compositor_.PrepareGlobal(client);
    else if (!compositor_.PrepareMap(client)) return;
    if (newItems) prepareSprites();
}

void CMainAreaMapWnd::prepareSprites() {
    if (!overlayReady_ || !compositor_.PrepareSprites(overlay_) || moreSpritesAsked_) return;
    // The rest come while the program waits, so that a first paint costs no more than drawing
    // them as they stand.
    moreSpritesAsked_ = true;
    CallAfter([this] {
        moreSpritesAsked_ = false;
        prepareSprites();
    });
}

void CMainAreaMapWnd::IconsChanged() {
    compositor_.IconsChanged();
    // The next Prepare finds the items new and makes their pictures again.
    overlay_.clear();
    Refresh();
}

// ---------------------------------------------------------------- painting

void CMainAreaMapWnd::onPaint(wxPaintEvent&) {
    wxPaintDC dc(this);
    wxRect dirty = GetUpdateRegion().GetBox();
    if (dirty.IsEmpty()) dirty = wxRect(GetClientSize());
    PaintInto(dc, dirty);
    // The view moved without a refresh (a size change on its way): draw it again once ready.
    if (!(preparedFor_ == currentState())) CallAfter([this] { Refresh(false); });
    if (compositor_.HasPendingError()) {
        CallAfter([this] {
            const std::u16string text = compositor_.TakePendingError();
            if (PrjPrompts_V* prompts = view_.Env().GetPrompts(); prompts && !text.empty()) prompts->ShowError(text);
        });
    }
}

void CMainAreaMapWnd::PaintInto(wxDC& dc, const wxRect& dirty) {
    // The items Prepare built stand for the paint its refresh asked for; any other paint (the
    // window uncovered, a model change that did not refresh) checks that they are still what
    // the model shows, and draws its own when they are not.
    const bool trusted = overlayUnpainted_;
    overlayUnpainted_ = false;
    const bool prepared = view_.Viewport().HasImage() && overlayReady_ && preparedFor_ == currentState();
    std::vector<overlayItem_S> own;
    bool current = prepared && trusted;
    if (view_.Viewport().HasImage() && !current) {
        const wxRect area = prepared ? wxRect(GetClientSize()) : dirty;
        own = view_.BuildOverlay(view_.Viewport().ClientRectToImageRect(
            mapCompositor_C::OverlayArea({area.x, area.y, area.x + area.width, area.y + area.height})));
        current = prepared && own == overlay_;
    }
    // A few items are drawn straight: that costs about what one copy of the whole area does.
    constexpr size_t composeFromItems = 40;
    if (!current || overlay_.size() < composeFromItems || !compositor_.PaintComposed(dc, dirty, preparedFor_, overlay_))
        compositor_.PaintLayers(dc, dirty, current ? overlay_ : own);
    compositor_.PaintZoomBand(dc);
}
