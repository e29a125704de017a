#include "app/desktop/mapview/CMainAreaMapWnd.h"

#include <wx/app.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/menu.h>
#include <wx/settings.h>
#include <wx/utils.h>

#include <algorithm>
#include <string>
#include <tuple>

#include "app/common/wxgui/wxImageBitmap.h"
#include "app/desktop/mapview/MapPrintout.h"
#include "app/desktop/mapview/mapRaster.h"
#include "app/desktop/mapview/mapTileCache.h"
#include "app/desktop/mapview/mapViewEnv.h"
#include "base/project/PrjDocument.h"
#include "base/projectdb/kwnObjMaps.h"
#include "base/projectdb/kwnRecords.h"
#include "base/settings/vuWxText.h"

namespace {

// The commands the view serves, and which of them show a check mark.
constexpr int viewCommands[] = {
    cmdZoomOut, cmdMapScrollDown, cmdMapScrollLeft, cmdMapScrollRight, cmdMapScrollUp, cmdZoomFit,
    cmdZoomArea, cmdZoomIn, cmdAddNewPOI, cmdMapProperties, cmdMapAddPOIHere,
    cmdMapRemovePOI, cmdRemovePOI, cmdMapAddCalibPnt, cmdMapDeleteCalibPnt, cmdMapShowCalibPnt,
    cmdMapAddCalibPntHere, cmdMapDeleteCalibPntCtx, cmdMapShowExternalPOI, cmdMapShowPOIInfoTip,
    cmdPrint, cmdPrintPreview,
};
bool isCheckable(int id) {
    return id == cmdZoomArea || id == cmdAddNewPOI || id == cmdMapAddCalibPnt ||
           id == cmdMapShowCalibPnt || id == cmdMapShowExternalPOI || id == cmdMapShowPOIInfoTip;
}

wxColour fromBgr(uint32_t c) { return wxColour(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

const wxColour globalGrey(0xCC, 0xCC, 0xCC);

// Display tiles' bitmaps outlive their tiles for a moment: a picture replaced by the next step
// of its load drops its tiles just before the new picture's tiles are made, and a bitmap of the
// same size takes the new pixels in place, where a new one would cost its memory's first touch
// (most of a tile's making). What is not taken again within the same turn of the event loop
// goes then. While a large picture's first step is on its way, bitmaps of a whole tile's size
// are made ahead in the idle time, for the tiles it will bring.
class wxTileFactory_C : public mapTileFactory_V {
public:
    std::unique_ptr<mapTileBitmap_V> Make(const imgImage_C& px) override;
    void GiveBack(wxBitmap&& bitmap) {
        if (!wxTheApp || !bitmap.IsOk() || bitmap.GetRefData()->GetRefCount() != 1 || spare_.size() >= maxSpare)
            return;
        spare_.push_back(std::move(bitmap));
        if (!dropAsked_) {
            dropAsked_ = true;
            wxTheApp->CallAfter([this] {
                spare_.clear();
                dropAsked_ = false;
            });
        }
    }
    // Whole tiles' bitmaps for count tiles made ahead, a few at each idle turn; none once
    // count is 0.
    void Reserve(size_t count) {
        wanted_ = std::min(count, maxSpare);
        if (wanted_ == 0) reserved_.clear();
        else makeAhead();
    }

private:
    void makeAhead() {
        if (madeAheadAsked_ || reserved_.size() >= wanted_ || !wxTheApp) return;
        madeAheadAsked_ = true;
        wxTheApp->CallAfter([this] {
            madeAheadAsked_ = false;
            imgImage_C blank;
            if (!blank.Create(mapRaster_C::tileEdge, mapRaster_C::tileEdge)) return;
            for (int i = 0; i < 4 && reserved_.size() < wanted_; ++i) reserved_.push_back(wxBitmapOf(blank));
            makeAhead();
        });
    }
    static bool takeInto(std::vector<wxBitmap>& from, const imgImage_C& px, wxBitmap& out) {
        for (auto it = from.rbegin(); it != from.rend(); ++it) {
            if (it->GetWidth() != px.Width() || it->GetHeight() != px.Height() || !wxCopyIntoBitmap(px, *it)) continue;
            out = *it;
            from.erase(std::next(it).base());
            return true;
        }
        return false;
    }
    static constexpr size_t maxSpare = 64;
    std::vector<wxBitmap> spare_, reserved_;
    size_t wanted_ = 0;
    bool dropAsked_ = false, madeAheadAsked_ = false;
};

// Never destroyed: the shared tile cache may drop its last tiles at the program's end.
wxTileFactory_C& tileFactory() {
    static wxTileFactory_C& f = *new wxTileFactory_C;
    return f;
}

class wxMapTileBitmap_C : public mapTileBitmap_V {
public:
    explicit wxMapTileBitmap_C(const wxBitmap& b) : bitmap(b) {}
    ~wxMapTileBitmap_C() override { tileFactory().GiveBack(std::move(bitmap)); }
    size_t SizeBytes() const override { return size_t(bitmap.GetWidth()) * size_t(bitmap.GetHeight()) * 4; }
    wxBitmap bitmap;
};

std::unique_ptr<mapTileBitmap_V> wxTileFactory_C::Make(const imgImage_C& px) {
    wxBitmap bitmap;
    if (!takeInto(spare_, px, bitmap) && !takeInto(reserved_, px, bitmap)) bitmap = wxBitmapOf(px);
    return std::make_unique<wxMapTileBitmap_C>(bitmap);
}

wxRect toWx(const mvRect_S& r) { return wxRect(r.left, r.top, r.Width(), r.Height()); }

}  // namespace

// ---------------------------------------------------------------- the host

class CMainAreaMapWnd::host_C : public mapViewHost_V {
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
      view_(env), host_(std::make_unique<host_C>(*this)), dragTimer_(this) {
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    view_.SetHost(host_.get());
    const wxFont base = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
    fonts_[0] = base;
    fonts_[1] = fonts_[0].Scaled(6.0f / 5.0f);
    fonts_[2] = fonts_[1].Scaled(7.0f / 6.0f);
    fonts_[2].SetNumericWeight(500);
    fonts_[3] = fonts_[2].Scaled(8.0f / 7.0f);
    fonts_[3].SetNumericWeight(900);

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
    for (int cmd : viewCommands) {
        Bind(wxEVT_MENU, &CMainAreaMapWnd::onCommand, this, cmd);
        Bind(wxEVT_UPDATE_UI, &CMainAreaMapWnd::onUpdateUI, this, cmd);
    }
}

CMainAreaMapWnd::~CMainAreaMapWnd() {
    dragTimer_.Stop();
    if (HasCapture()) ReleaseMouse();
    view_.HidePOIInfoTip();
    view_.SetHost(nullptr);
    if (view_.Image().IsLoadingDetail()) tileFactory().Reserve(0);  // its picture will not come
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
        case mouseClickArmed: c = view_.GetClickAction() == 1 ? wxCURSOR_PENCIL : wxCURSOR_CROSS; break;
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
    if (e.GetId() == cmdPrint || e.GetId() == cmdPrintPreview) {
        printPicture(e.GetId() == cmdPrintPreview);
        return;
    }
    view_.DoCommand(e.GetId());
    updateCursor();
}

void CMainAreaMapWnd::onUpdateUI(wxUpdateUIEvent& e) {
    const mapCmdState_S s = view_.GetCommandState(e.GetId());
    e.Enable(s.enabled);
    if (isCheckable(e.GetId())) e.Check(s.checked);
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

CMainAreaMapWnd::preparedFor_S CMainAreaMapWnd::currentState() const {
    return {view_.Viewport().GetVisibleRect(), view_.Viewport().GetClientRect(), view_.Viewport().GetZoom()};
}

void CMainAreaMapWnd::Prepare() {
    ++prepares_;
    preparedFor_ = currentState();
    overlayReady_ = false;
    const wxSize cs = GetClientSize();
    const mvRect_S client{0, 0, cs.x, cs.y};
    if (!view_.Viewport().HasImage() || client.IsEmpty()) {
        overlay_.clear();
        globalPieces_.clear();
        composedOk_ = overlayComposed_ = false;
        return;
    }
    std::vector<overlayItem_S> items = view_.BuildOverlay(view_.Viewport().ClientRectToImageRect(overlayArea(toWx(client))));
    // The same items need no new pictures: the last look at them made them all, or asked for
    // the rest to follow.
    const bool newItems = !(items == overlay_);
    if (newItems) {
        overlay_ = std::move(items);
        overlayComposed_ = false;
    }
    overlayReady_ = overlayUnpainted_ = true;
    if (!view_.IsGlobalMap()) {
        if (!globalPieces_.empty()) ++piecesChanged_;
        globalPieces_.clear();
        const std::shared_ptr<mapRaster_C>& raster = view_.Image().Raster();
        if (!raster) {
            // A large picture on its way: bitmaps for the tiles of its first step, made ahead.
            if (view_.Image().IsLoadingDetail()) {
                constexpr int e = mapRaster_C::tileEdge;
                tileFactory().Reserve(size_t(cs.x / e + 2) * size_t(cs.y / e + 2));
            }
            return;
        }
        if (!view_.Image().IsLoadingDetail()) tileFactory().Reserve(0);
        const mvRect_S& vis = view_.Viewport().GetVisibleRect();
        const mvRect_S& vc = view_.Viewport().GetClientRect();
        const mvPoint_S origin = mapZoomedOrigin(vis.CenterX(), vis.CenterY(), view_.Viewport().GetZoom(), vc.Width(), vc.Height());
        mapTileCache_C& cache = mapTileCache_C::Shared();
        for (const mapTileDraw_S& t : mapVisibleTiles(*raster, view_.Viewport().GetZoom(), origin, client))
            cache.Get(*raster, t, tileFactory());
        if (newItems) prepareSprites();
        return;
    }
    std::vector<piece_S> ready;
    mapViewEnv_V& env = view_.Env();
    for (const globalPiece_S& g : view_.GlobalPieces(client)) {
        AreaMapWnd_V* other = g.view;
        if (!other->Viewport().HasImage()) {
            if (failedMaps_.count(other->GetMapRec())) continue;
            // A load asked for earlier failed on its way; otherwise the picture is asked for now
            // (a large one arrives in steps, and its view tells this one).
            std::u16string text = other->Image().QuietLoadError();
            if (text.empty()) {
                const std::u16string path = env.GetMapImagePath(other->GetMapRec());
                if (path.empty() || other->Image().LoadMapImageQuietly(path, text)) text.clear();
            }
            if (!text.empty()) {
                failedMaps_.insert(other->GetMapRec());
                pendingError_ += (pendingError_.empty() ? u"" : u"\n") + text;
                continue;
            }
        }
        const std::shared_ptr<mapRaster_C>& raster = other->Image().Raster();
        if (!raster) continue;  // none yet: its first picture is on its way
        piece_S p{raster->Id(), {g.box.Width(), g.box.Height()}, g.part.Offset(-g.box.left, -g.box.top), g.part, {}};
        const auto same = std::find_if(globalPieces_.begin(), globalPieces_.end(), [&](const piece_S& q) {
            return q.raster == p.raster && q.boxSize == p.boxSize && q.inBox == p.inBox;
        });
        if (same != globalPieces_.end()) {
            p.bitmap = same->bitmap;
        } else {
            imgImage_C out;
            if (!mapRenderPiece(*raster, g.box, g.part, out)) continue;
            p.bitmap = wxBitmapOf(out);
        }
        ready.push_back(std::move(p));
    }
    const bool samePieces = std::equal(ready.begin(), ready.end(), globalPieces_.begin(), globalPieces_.end(),
                                       [](const piece_S& a, const piece_S& b) {
                                           return a.raster == b.raster && a.boxSize == b.boxSize &&
                                                  a.inBox == b.inBox && a.part == b.part;
                                       });
    if (!samePieces) ++piecesChanged_;
    globalPieces_ = std::move(ready);
    if (newItems) prepareSprites();
}

namespace {

// The room a sprite keeps around what it shows: the halo and the glyphs' overhang.
constexpr int spritePad = 3;
constexpr size_t maxSpriteBytes = size_t(48) << 20;
constexpr size_t spritesAtOnce = 200;

const int haloAround[8][2] = {{-1, -1}, {0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}};

// 255-based product with rounding, as the drawing library composes.
inline int mul255(int a, int b) {
    const int t = a * b + 128;
    return (t + (t >> 8)) >> 8;
}

// A picture with transparency from premultiplied colour and alpha.
wxBitmap spriteOf(int w, int h, const std::vector<uint8_t>& rgba) {
    wxImage img(w, h, false);
    img.InitAlpha();
    unsigned char* rgb = img.GetData();
    unsigned char* alpha = img.GetAlpha();
    for (int i = 0; i < w * h; ++i) {
        const int a = rgba[size_t(i) * 4 + 3];
        alpha[i] = static_cast<unsigned char>(a);
        for (int c = 0; c < 3; ++c) {
            const int v = rgba[size_t(i) * 4 + size_t(c)];
            rgb[i * 3 + c] = static_cast<unsigned char>(a ? std::min(255, (v * 255 + a / 2) / a) : 0);
        }
    }
    return wxBitmap(img, 32);
}

}  // namespace

const wxBitmap* CMainAreaMapWnd::labelSprite(const overlayItem_S& it) const {
    const auto found = labelSprites_.find(it.text);
    if (found == labelSprites_.end()) return nullptr;
    for (const labelSprite_S& l : found->second) {
        if (l.font == it.font && l.colour == it.colour) return &l.bitmap;
    }
    return nullptr;
}

void CMainAreaMapWnd::prepareSprites() {
    if (!overlayReady_) return;
    const std::vector<overlayItem_S>& items = overlay_;
    // Each label not made yet gets a cell of one scratch picture, rows 2048 pixels wide; its
    // text is drawn there once, white on black, which gives how much each pixel is covered.
    struct cell_S {
        const overlayItem_S* item;
        wxString text;
        int x, y, w, h;  // the cell; the text lies at (x + pad, y + pad)
    };
    std::vector<cell_S> cells;
    std::set<std::tuple<std::u16string, int, uint32_t>> wanted;
    int x = 0, y = 0, rowHeight = 0;
    constexpr int scratchWidth = 2048;
    for (const overlayItem_S& it : items) {
        if (it.what == overlayItem_S::icon) {
            if (!it.iconName.empty() && icons_.size() < 4096) {
                iconSprite_S& icon = icons_[it.iconName];
                if (!icon.bitmap.IsOk() || icon.size != it.size) {
                    icon = {it.size, drawnIcon(it)};
                    ++picturesMade_;
                }
            }
            continue;
        }
        if (it.what != overlayItem_S::label) continue;
        if (labelSprite(it) || !wanted.insert({it.text, it.font, it.colour}).second) continue;
        if (cells.size() >= spritesAtOnce) {
            // The rest are drawn as they stand meanwhile; their pictures come while the program
            // waits, so that a first paint costs no more than drawing them.
            if (!moreSpritesAsked_) {
                moreSpritesAsked_ = true;
                CallAfter([this] {
                    moreSpritesAsked_ = false;
                    prepareSprites();
                });
            }
            break;
        }
        const wxString text = vuToWxString(it.text);
        int tw = 0, th = 0;
        GetTextExtent(text, &tw, &th, nullptr, nullptr, &fonts_[std::clamp(it.font, 0, 3)]);
        const int w = tw + 2 * spritePad, h = th + 2 * spritePad;
        if (w > scratchWidth) continue;  // drawn as it stands
        if (x + w > scratchWidth) x = 0, y += rowHeight, rowHeight = 0;
        cells.push_back({&it, text, x, y, w, h});
        x += w;
        rowHeight = std::max(rowHeight, h);
    }
    if (cells.empty()) return;
    if (spriteBytes_ > maxSpriteBytes) {
        labelSprites_.clear();
        spriteBytes_ = 0;
        labelSpriteCount_ = 0;
    }
    const int scratchHeight = y + rowHeight;
    wxBitmap scratch(scratchWidth, scratchHeight, 24);
    {
        wxMemoryDC dc(scratch);
        dc.SetBackground(*wxBLACK_BRUSH);
        dc.Clear();
        dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
        dc.SetTextForeground(*wxWHITE);
        for (const cell_S& c : cells) {
            dc.SetFont(fonts_[std::clamp(c.item->font, 0, 3)]);
            dc.DrawText(c.text, c.x + spritePad, c.y + spritePad);
        }
    }
    const wxImage cover = scratch.ConvertToImage();
    const unsigned char* px = cover.GetData();
    std::vector<uint8_t> rgba;
    for (const cell_S& c : cells) {
        // The label's draws one after another, as drawing them straight onto the map does:
        // eight white copies around the text, then the text in its colour.
        auto coverage = [&](int sx, int sy) -> int {
            if (sx < 0 || sy < 0 || sx >= c.w || sy >= c.h) return 0;
            return px[(size_t(c.y + sy) * size_t(scratchWidth) + size_t(c.x + sx)) * 3];
        };
        rgba.assign(size_t(c.w) * size_t(c.h) * 4, 0);
        const wxColour colour = fromBgr(c.item->colour);
        const int ink[3] = {colour.Red(), colour.Green(), colour.Blue()};
        for (int sy = 0; sy < c.h; ++sy) {
            for (int sx = 0; sx < c.w; ++sx) {
                uint8_t* d = &rgba[(size_t(sy) * size_t(c.w) + size_t(sx)) * 4];
                auto over = [d](const int src[3], int m) {
                    if (m == 0) return;
                    const int keep = 255 - m;
                    for (int k = 0; k < 3; ++k) d[k] = static_cast<uint8_t>(mul255(src[k], m) + mul255(d[k], keep));
                    d[3] = static_cast<uint8_t>(m + mul255(d[3], keep));
                };
                static const int white[3] = {255, 255, 255};
                for (const auto& o : haloAround) over(white, coverage(sx - o[0], sy - o[1]));
                over(ink, coverage(sx, sy));
            }
        }
        spriteBytes_ += rgba.size();
        ++labelSpriteCount_;
        labelSprites_[c.item->text].push_back({c.item->font, c.item->colour, spriteOf(c.w, c.h, rgba)});
    }
    ++picturesMade_;
}

void CMainAreaMapWnd::IconsChanged() {
    icons_.clear();
    // The next Prepare finds the items new and makes their pictures again.
    overlay_.clear();
    overlayComposed_ = false;
    ++picturesMade_;
    Refresh();
}

wxBitmap CMainAreaMapWnd::projectIcon(const overlayItem_S& it) const {
    wxBitmap bmp = iconLookup_ ? iconLookup_(it.iconName) : wxBitmap();
    if (bmp.IsOk() && (bmp.GetWidth() != it.size.width || bmp.GetHeight() != it.size.height))
        bmp = wxBitmap(bmp.ConvertToImage().Scale(it.size.width, it.size.height, wxIMAGE_QUALITY_HIGH));
    return bmp;
}

wxBitmap CMainAreaMapWnd::drawnIcon(const overlayItem_S& it) const {
    if (wxBitmap bmp = projectIcon(it); bmp.IsOk()) return bmp;
    // The plain marker, drawn once on black and once on white: what it leaves on black is its
    // colour, how much of the white stays its transparency.
    const int w = it.size.width, h = it.size.height;
    if (w < 1 || h < 1) return {};
    wxImage on[2];
    for (int k = 0; k < 2; ++k) {
        wxBitmap b(w, h, 24);
        {
            wxMemoryDC dc(b);
            dc.SetBackground(k ? *wxWHITE_BRUSH : *wxBLACK_BRUSH);
            dc.Clear();
            drawPlainMarker(dc, {0, 0}, it.size);
        }
        on[k] = b.ConvertToImage();
    }
    std::vector<uint8_t> rgba(size_t(w) * size_t(h) * 4);
    const unsigned char *black = on[0].GetData(), *white = on[1].GetData();
    for (size_t i = 0; i < size_t(w) * size_t(h); ++i) {
        int through = 0;
        for (int c = 0; c < 3; ++c) through += white[i * 3 + size_t(c)] - black[i * 3 + size_t(c)];
        rgba[i * 4 + 3] = static_cast<uint8_t>(255 - std::clamp((through + 1) / 3, 0, 255));
        for (int c = 0; c < 3; ++c) rgba[i * 4 + size_t(c)] = std::min(black[i * 3 + size_t(c)], rgba[i * 4 + 3]);
    }
    return spriteOf(w, h, rgba);
}

void CMainAreaMapWnd::drawPlainMarker(wxDC& dc, mvPoint_S at, mvSize_S size) {
    dc.SetPen(wxPen(wxColour(0, 0, 128), 1));
    dc.SetBrush(wxBrush(wxColour(255, 140, 0)));
    dc.DrawEllipse(at.x + 2, at.y + 2, size.width - 4, size.height - 4);
}

// ---------------------------------------------------------------- painting

void CMainAreaMapWnd::onPaint(wxPaintEvent&) {
    wxPaintDC dc(this);
    wxRect dirty = GetUpdateRegion().GetBox();
    if (dirty.IsEmpty()) dirty = wxRect(GetClientSize());
    PaintInto(dc, dirty);
    // The view moved without a refresh (a size change on its way): draw it again once ready.
    if (!(preparedFor_ == currentState())) CallAfter([this] { Refresh(false); });
    if (!pendingError_.empty()) {
        CallAfter([this] {
            const std::u16string text = std::move(pendingError_);
            pendingError_.clear();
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
        own = view_.BuildOverlay(view_.Viewport().ClientRectToImageRect(overlayArea(prepared ? wxRect(GetClientSize()) : dirty)));
        current = prepared && own == overlay_;
    }
    // A few items are drawn straight: that costs about what one copy of the whole area does.
    constexpr size_t composeFromItems = 40;
    if (!current || overlay_.size() < composeFromItems || !paintComposed(dc, dirty))
        paintLayers(dc, dirty, current ? overlay_ : own);
    const mvRect_S band = view_.Mouse().GetZoomBand();
    if (view_.Mouse().IsAreaZoomArmed() && !band.IsEmpty()) {
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
        dc.SetPen(wxPen(wxColour(40, 70, 140), 3));
        dc.DrawRectangle(toWx(band));
        dc.SetPen(wxPen(wxColour(230, 240, 255), 1));
        dc.DrawRectangle(toWx(band).Deflate(2));
    }
}

void CMainAreaMapWnd::paintLayers(wxDC& dc, const wxRect& dirty, const std::vector<overlayItem_S>& items,
                                  const wxRect* within) {
    const wxColour pane = wxSystemSettings::GetColour(wxSYS_COLOUR_APPWORKSPACE);
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(pane));
    dc.DrawRectangle(dirty);
    if (!view_.Viewport().HasImage()) return;
    if (view_.IsGlobalMap()) paintGlobal(dc, dirty);
    else paintImage(dc, dirty);
    paintOverlay(dc, items, within);
}

CMainAreaMapWnd::composedFrom_S CMainAreaMapWnd::composedFromNow() const {
    const wxSize cs = GetClientSize();
    const std::shared_ptr<mapRaster_C>& raster = view_.Image().Raster();
    return {preparedFor_, cs.x, cs.y, raster ? raster->Id() : 0, piecesChanged_, picturesMade_,
            wxSystemSettings::GetColour(wxSYS_COLOUR_APPWORKSPACE).GetRGB()};
}

bool CMainAreaMapWnd::paintComposed(wxDC& dc, const wxRect& dirty) {
    const composedFrom_S from = composedFromNow();
    if (!(composedOk_ && overlayComposed_ && from == composedFrom_) && !scrollComposed(from)) {
        composedOk_ = false;
        if (from.width < 1 || from.height < 1) return false;
        if (!composed_.IsOk() || composed_.GetWidth() != from.width || composed_.GetHeight() != from.height)
            composed_ = wxBitmap(from.width, from.height, 24);
        if (!composed_.IsOk()) return false;
        {
            wxMemoryDC memory(composed_);
            paintLayers(memory, wxRect(0, 0, from.width, from.height), overlay_);
        }
        ++composedPictures_;
        composedFrom_ = from;
        composedItems_ = overlay_;
        composedOk_ = overlayComposed_ = true;
    }
    wxDCClipper clip(dc, dirty);
    dc.DrawBitmap(composed_, 0, 0, false);
    return true;
}

bool CMainAreaMapWnd::itemBounds(const overlayItem_S& it, wxRect& out) const {
    if (it.what == overlayItem_S::label) {
        const wxBitmap* sprite = labelSprite(it);
        if (!sprite) return false;
        const int d = std::clamp(it.style, 0, 3);
        out = wxRect(it.at.x + d - spritePad, it.at.y + d - spritePad, sprite->GetWidth(), sprite->GetHeight());
        return true;
    }
    // Icons and the selection marker lie within their size; their pens reach a little beyond.
    out = wxRect(it.at.x, it.at.y, it.size.width, it.size.height).Inflate(3);
    return true;
}

bool CMainAreaMapWnd::scrollComposed(const composedFrom_S& from) {
    if (!composedOk_ || view_.IsGlobalMap() || !view_.Image().Raster()) return false;
    composedFrom_S placeOnly = from;
    placeOnly.state.visible = composedFrom_.state.visible;
    if (!(placeOnly == composedFrom_)) return false;
    // The map's display tiles lie in zoomed space: a pan moves them all by the change of the
    // zoomed point at the client's corner.
    auto originOf = [](const preparedFor_S& s) {
        return mapZoomedOrigin(s.visible.CenterX(), s.visible.CenterY(), s.zoom, s.client.Width(), s.client.Height());
    };
    const mvPoint_S was = originOf(composedFrom_.state), now = originOf(from.state);
    const int dx = was.x - now.x, dy = was.y - now.y;  // what lay at x lies at x + dx now
    const int w = from.width, h = from.height;
    if (std::abs(dx) >= w || std::abs(dy) >= h) return false;
    const wxRect kept = wxRect(0, 0, w, h).Intersect(wxRect(dx, dy, w, h));
    // The part still in view is the old picture moved when every item that reaches into it
    // moved by the same amount, and the same items reach into it, in the same order. (Above
    // or below 100 % the items' places can round otherwise than the tiles'.)
    for (overlayItem_S& it : composedItems_) it.at = {it.at.x + dx, it.at.y + dy};
    auto reaching = [&](const std::vector<overlayItem_S>& items, std::vector<const overlayItem_S*>& out) {
        for (const overlayItem_S& it : items) {
            wxRect r;
            if (!itemBounds(it, r)) return false;
            if (r.Intersects(kept)) out.push_back(&it);
        }
        return true;
    };
    std::vector<const overlayItem_S*> before, after;
    if (!reaching(composedItems_, before) || !reaching(overlay_, after) || before.size() != after.size()) return false;
    for (size_t i = 0; i < before.size(); ++i)
        if (!(*before[i] == *after[i])) return false;

    if (!composedSpare_.IsOk() || composedSpare_.GetWidth() != w || composedSpare_.GetHeight() != h)
        composedSpare_ = wxBitmap(w, h, 24);
    if (!composedSpare_.IsOk()) return false;
    {
        wxMemoryDC memory(composedSpare_);
        memory.DrawBitmap(composed_, dx, dy, false);
        // What came into view: a band across the whole height and one along the kept part.
        const wxRect bands[2] = {
            dx > 0 ? wxRect(0, 0, dx, h) : wxRect(w + dx, 0, -dx, h),
            dy > 0 ? wxRect(kept.x, 0, kept.width, dy) : wxRect(kept.x, h + dy, kept.width, -dy),
        };
        for (const wxRect& band : bands) {
            if (band.IsEmpty()) continue;
            wxDCClipper clip(memory, band);
            paintLayers(memory, band, overlay_, &band);
        }
    }
    std::swap(composed_, composedSpare_);
    ++scrolledPictures_;
    composedFrom_ = from;
    composedItems_ = overlay_;
    overlayComposed_ = true;
    return true;
}

void CMainAreaMapWnd::paintImage(wxDC& dc, const wxRect& dirty) {
    const std::shared_ptr<mapRaster_C>& raster = view_.Image().Raster();
    if (!raster) return;
    const mvRect_S& vis = view_.Viewport().GetVisibleRect();
    const mvRect_S& client = view_.Viewport().GetClientRect();
    const mvPoint_S origin = mapZoomedOrigin(vis.CenterX(), vis.CenterY(), view_.Viewport().GetZoom(), client.Width(), client.Height());
    const mvRect_S d{dirty.x, dirty.y, dirty.x + dirty.width, dirty.y + dirty.height};
    mapTileCache_C& cache = mapTileCache_C::Shared();
    for (const mapTileDraw_S& t : mapVisibleTiles(*raster, view_.Viewport().GetZoom(), origin, d)) {
        if (auto* b = static_cast<wxMapTileBitmap_C*>(cache.Get(*raster, t, tileFactory())))
            dc.DrawBitmap(b->bitmap, t.dest.left, t.dest.top, false);
    }
}

void CMainAreaMapWnd::paintGlobal(wxDC& dc, const wxRect& dirty) {
    // The grey plane is a filled rectangle, never a bitmap of the global map's size.
    const mvPoint_S a = view_.Viewport().ImageToClient({0, 0});
    const mvPoint_S b = view_.Viewport().ImageToClient({view_.Viewport().ImageWidth(), view_.Viewport().ImageHeight()});
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(globalGrey));
    dc.DrawRectangle(wxRect(wxPoint(a.x, a.y), wxPoint(b.x - 1, b.y - 1)).Intersect(dirty));
    for (const piece_S& p : globalPieces_) {
        if (toWx(p.part).Intersects(dirty)) dc.DrawBitmap(p.bitmap, p.part.left, p.part.top, false);
    }
}

mvRect_S CMainAreaMapWnd::overlayArea(const wxRect& r) {
    // The items of objects just outside still reach in: an icon, and a label below its object,
    // are at most 40 pixels from it; a label runs to the right of its object by its text's
    // width, so objects further left are looked at too (a label wider than that band still
    // appears only once its object is near).
    constexpr int near = 40, labelReach = 512;
    return {r.x - near - labelReach, r.y - near, r.x + r.width + near, r.y + r.height + near};
}

void CMainAreaMapWnd::paintOverlay(wxDC& dc, const std::vector<overlayItem_S>& items, const wxRect* within) {
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    for (const overlayItem_S& it : items) {
        if (wxRect r; within && itemBounds(it, r) && !r.Intersects(*within)) continue;
        switch (it.what) {
            case overlayItem_S::label: drawLabel(dc, it); break;
            case overlayItem_S::icon: drawIcon(dc, it); break;
            case overlayItem_S::selectionMarker:
                dc.SetBrush(wxBrush(wxColour(255, 230, 120)));
                dc.SetPen(wxPen(wxColour(0, 0, 128), 2));
                dc.DrawRoundedRectangle(it.at.x, it.at.y, it.size.width, it.size.height, 5);
                break;
        }
    }
}

void CMainAreaMapWnd::drawLabel(wxDC& dc, const overlayItem_S& it) {
    const int d = std::clamp(it.style, 0, 3);
    if (const wxBitmap* sprite = labelSprite(it)) {
        dc.DrawBitmap(*sprite, it.at.x + d - spritePad, it.at.y + d - spritePad, true);
        return;
    }
    dc.SetFont(fonts_[std::clamp(it.font, 0, 3)]);
    const wxString label = vuToWxString(it.text);
    const int x = it.at.x + d, y = it.at.y + d;
    // A white halo around the text keeps it readable on any map.
    dc.SetTextForeground(*wxWHITE);
    for (const auto& o : haloAround) dc.DrawText(label, x + o[0], y + o[1]);
    dc.SetTextForeground(fromBgr(it.colour));
    dc.DrawText(label, x, y);
}

void CMainAreaMapWnd::drawIcon(wxDC& dc, const overlayItem_S& it) {
    if (!it.iconName.empty()) {
        if (const auto cached = icons_.find(it.iconName);
            cached != icons_.end() && cached->second.size == it.size && cached->second.bitmap.IsOk()) {
            dc.DrawBitmap(cached->second.bitmap, it.at.x, it.at.y, true);
            return;
        }
        if (const wxBitmap bmp = projectIcon(it); bmp.IsOk()) {
            dc.DrawBitmap(bmp, it.at.x, it.at.y, true);
            return;
        }
        // No picture for the type's icon: a plain marker of the icon's size.
        drawPlainMarker(dc, it.at, it.size);
        return;
    }
    if (it.builtIn == objIconCalibPnt) {
        const int w = it.size.width, h = it.size.height;
        dc.SetPen(wxPen(wxColour(200, 0, 0), 2));
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
        dc.DrawEllipse(it.at.x + 1, it.at.y + 1, w - 2, h - 2);
        dc.DrawLine(it.at.x + w / 2, it.at.y, it.at.x + w / 2, it.at.y + h);
        dc.DrawLine(it.at.x, it.at.y + h / 2, it.at.x + w, it.at.y + h / 2);
    }
}
