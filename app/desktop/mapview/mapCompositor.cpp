#include "app/desktop/mapview/mapCompositor.h"

#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/settings.h>
#include <wx/window.h>

#include <algorithm>
#include <tuple>

#include "app/common/wxgui/wxImageBitmap.h"
#include "app/desktop/mapview/globalMapPieces.h"
#include "app/desktop/mapview/mapRaster.h"
#include "app/desktop/mapview/mapSpritePixels.h"
#include "app/desktop/mapview/mapTileCache.h"
#include "app/desktop/mapview/mapViewEnv.h"
#include "base/projectdb/kwnRecords.h"
#include "base/settings/vuWxText.h"

namespace {

wxColour fromBgr(uint32_t c) { return wxColour(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

const wxColour globalGrey(0xCC, 0xCC, 0xCC);

// The room a sprite keeps around what it shows: the halo and the glyphs' overhang.
constexpr int spritePad = 3;
constexpr size_t maxSpriteBytes = size_t(48) << 20;
constexpr size_t spritesAtOnce = 200;

// Display tiles' bitmaps outlive their tiles for a moment: a picture replaced by the next step
// of its load drops its tiles just before the new picture's tiles are made, and a bitmap of the
// same size takes the new pixels in place, where a new one would cost its memory's first touch
// (most of a tile's making). What is not taken again within the same turn of the event loop
// goes then. While a large picture's first step is on its way, bitmaps of a whole tile's size
// are made ahead in the idle time, for the tiles it will bring.
class wxTileFactory_C final : public mapTileFactory_V {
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

// A picture with transparency from premultiplied colour and alpha.
wxBitmap spriteOf(int w, int h, const std::vector<uint8_t>& rgba) {
    wxImage img(w, h, false);
    img.InitAlpha();
    mapUnpremultiply(rgba.data(), size_t(w) * size_t(h), img.GetData(), img.GetAlpha());
    return wxBitmap(img, 32);
}

void drawPlainMarker(wxDC& dc, mvPoint_S at, mvSize_S size) {
    dc.SetPen(wxPen(wxColour(0, 0, 128), 1));
    dc.SetBrush(wxBrush(wxColour(255, 140, 0)));
    dc.DrawEllipse(at.x + 2, at.y + 2, size.width - 4, size.height - 4);
}

}  // namespace

// ---------------------------------------------------------------- construction

mapCompositor_C::mapCompositor_C(wxWindow& owner, mainMapView_C& view) : owner_(owner), view_(view) {
    const wxFont base = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
    fonts_[0] = base;
    fonts_[1] = fonts_[0].Scaled(6.0f / 5.0f);
    fonts_[2] = fonts_[1].Scaled(7.0f / 6.0f);
    fonts_[2].SetNumericWeight(500);
    fonts_[3] = fonts_[2].Scaled(8.0f / 7.0f);
    fonts_[3].SetNumericWeight(900);
}

mapCompositor_C::~mapCompositor_C() {
    if (view_.Image().IsLoadingDetail()) tileFactory().Reserve(0);  // its picture will not come
}

mvRect_S mapCompositor_C::OverlayArea(const mvRect_S& r) {
    // The items of objects just outside still reach in: an icon, and a label below its object,
    // are at most 40 pixels from it; a label runs to the right of its object by its text's
    // width, so objects further left are looked at too (a label wider than that band still
    // appears only once its object is near).
    constexpr int near = 40, labelReach = 512;
    return {r.left - near - labelReach, r.top - near, r.right + near, r.bottom + near};
}

// ---------------------------------------------------------------- preparing

void mapCompositor_C::Clear() {
    globalPieces_.clear();
    composedOk_ = overlayComposed_ = false;
}

bool mapCompositor_C::PrepareMap(const mvRect_S& client) {
    if (!globalPieces_.empty()) ++piecesChanged_;
    globalPieces_.clear();
    const std::shared_ptr<mapRaster_C>& raster = view_.Image().Raster();
    if (!raster) {
        // A large picture on its way: bitmaps for the tiles of its first step, made ahead.
        if (view_.Image().IsLoadingDetail()) {
            constexpr int e = mapRaster_C::tileEdge;
            tileFactory().Reserve(size_t(client.Width() / e + 2) * size_t(client.Height() / e + 2));
        }
        return false;
    }
    if (!view_.Image().IsLoadingDetail()) tileFactory().Reserve(0);
    const mvRect_S& vis = view_.Viewport().GetVisibleRect();
    const mvRect_S& vc = view_.Viewport().GetClientRect();
    const mvPoint_S origin = mapZoomedOrigin(vis.CenterX(), vis.CenterY(), view_.Viewport().GetZoom(), vc.Width(), vc.Height());
    mapTileCache_C& cache = mapTileCache_C::Shared();
    for (const mapTileDraw_S& t : mapVisibleTiles(*raster, view_.Viewport().GetZoom(), origin, client))
        cache.Get(*raster, t, tileFactory());
    return true;
}

void mapCompositor_C::PrepareGlobal(const mvRect_S& client) {
    std::vector<piece_S> ready;
    mapViewEnv_V& env = view_.Env();
    for (const globalPiece_S& g : mapGlobalPieces(view_, client)) {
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
}

std::u16string mapCompositor_C::TakePendingError() {
    std::u16string text = std::move(pendingError_);
    pendingError_.clear();
    return text;
}

// ---------------------------------------------------------------- sprites

const wxBitmap* mapCompositor_C::labelSprite(const overlayItem_S& it) const {
    const auto found = labelSprites_.find(it.text);
    if (found == labelSprites_.end()) return nullptr;
    for (const labelSprite_S& l : found->second) {
        if (l.font == it.font && l.colour == it.colour) return &l.bitmap;
    }
    return nullptr;
}

bool mapCompositor_C::PrepareSprites(const std::vector<overlayItem_S>& items) {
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
    bool more = false;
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
            // The rest are drawn as they stand meanwhile; their pictures come in a later call.
            more = true;
            break;
        }
        const wxString text = vuToWxString(it.text);
        int tw = 0, th = 0;
        owner_.GetTextExtent(text, &tw, &th, nullptr, nullptr, &fonts_[std::clamp(it.font, 0, 3)]);
        const int w = tw + 2 * spritePad, h = th + 2 * spritePad;
        if (w > scratchWidth) continue;  // drawn as it stands
        if (x + w > scratchWidth) x = 0, y += rowHeight, rowHeight = 0;
        cells.push_back({&it, text, x, y, w, h});
        x += w;
        rowHeight = std::max(rowHeight, h);
    }
    if (cells.empty()) return more;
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
        const wxColour colour = fromBgr(c.item->colour);
        const int ink[3] = {colour.Red(), colour.Green(), colour.Blue()};
        mapLabelSpritePixels(px + (size_t(c.y) * size_t(scratchWidth) + size_t(c.x)) * 3, size_t(scratchWidth) * 3,
                             c.w, c.h, ink, rgba);
        spriteBytes_ += rgba.size();
        ++labelSpriteCount_;
        labelSprites_[c.item->text].push_back({c.item->font, c.item->colour, spriteOf(c.w, c.h, rgba)});
    }
    ++picturesMade_;
    return more;
}

void mapCompositor_C::IconsChanged() {
    icons_.clear();
    overlayComposed_ = false;
    ++picturesMade_;
}

wxBitmap mapCompositor_C::projectIcon(const overlayItem_S& it) const {
    wxBitmap bmp = iconLookup_ ? iconLookup_(it.iconName) : wxBitmap();
    if (bmp.IsOk() && (bmp.GetWidth() != it.size.width || bmp.GetHeight() != it.size.height))
        bmp = wxBitmap(bmp.ConvertToImage().Scale(it.size.width, it.size.height, wxIMAGE_QUALITY_HIGH));
    return bmp;
}

wxBitmap mapCompositor_C::drawnIcon(const overlayItem_S& it) const {
    if (wxBitmap bmp = projectIcon(it); bmp.IsOk()) return bmp;
    // The plain marker, drawn once on black and once on white.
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
    std::vector<uint8_t> rgba;
    mapPixelsFromBlackAndWhite(on[0].GetData(), on[1].GetData(), size_t(w) * size_t(h), rgba);
    return spriteOf(w, h, rgba);
}

// ---------------------------------------------------------------- painting

void mapCompositor_C::PaintLayers(wxDC& dc, const wxRect& dirty, const std::vector<overlayItem_S>& items,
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

void mapCompositor_C::PaintZoomBand(wxDC& dc) {
    const mvRect_S band = view_.Mouse().GetZoomBand();
    if (!view_.Mouse().IsAreaZoomArmed() || band.IsEmpty()) return;
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    dc.SetPen(wxPen(wxColour(40, 70, 140), 3));
    dc.DrawRectangle(toWx(band));
    dc.SetPen(wxPen(wxColour(230, 240, 255), 1));
    dc.DrawRectangle(toWx(band).Deflate(2));
}

mapCompositor_C::composedFrom_S mapCompositor_C::composedFromNow(const mapViewState_S& state) const {
    const wxSize cs = owner_.GetClientSize();
    const std::shared_ptr<mapRaster_C>& raster = view_.Image().Raster();
    return {state, cs.x, cs.y, raster ? raster->Id() : 0, piecesChanged_, picturesMade_,
            wxSystemSettings::GetColour(wxSYS_COLOUR_APPWORKSPACE).GetRGB()};
}

bool mapCompositor_C::PaintComposed(wxDC& dc, const wxRect& dirty, const mapViewState_S& state,
                                    const std::vector<overlayItem_S>& items) {
    const composedFrom_S from = composedFromNow(state);
    if (!(composedOk_ && overlayComposed_ && from == composedFrom_) && !scrollComposed(from, items)) {
        composedOk_ = false;
        if (from.width < 1 || from.height < 1) return false;
        if (!composed_.IsOk() || composed_.GetWidth() != from.width || composed_.GetHeight() != from.height)
            composed_ = wxBitmap(from.width, from.height, 24);
        if (!composed_.IsOk()) return false;
        {
            wxMemoryDC memory(composed_);
            PaintLayers(memory, wxRect(0, 0, from.width, from.height), items);
        }
        ++composedPictures_;
        composedFrom_ = from;
        composedItems_ = items;
        composedOk_ = overlayComposed_ = true;
    }
    wxDCClipper clip(dc, dirty);
    dc.DrawBitmap(composed_, 0, 0, false);
    return true;
}

bool mapCompositor_C::itemBounds(const overlayItem_S& it, wxRect& out) const {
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

bool mapCompositor_C::scrollComposed(const composedFrom_S& from, const std::vector<overlayItem_S>& items) {
    if (!composedOk_ || view_.IsGlobalMap() || !view_.Image().Raster()) return false;
    composedFrom_S placeOnly = from;
    placeOnly.state.visible = composedFrom_.state.visible;
    if (!(placeOnly == composedFrom_)) return false;
    // The map's display tiles lie in zoomed space: a pan moves them all by the change of the
    // zoomed point at the client's corner.
    auto originOf = [](const mapViewState_S& s) {
        return mapZoomedOrigin(s.visible.CenterX(), s.visible.CenterY(), s.zoom, s.client.Width(), s.client.Height());
    };
    const mvPoint_S was = originOf(composedFrom_.state), now = originOf(from.state);
    const int dx = was.x - now.x, dy = was.y - now.y;  // what lay at x lies at x + dx now
    const int w = from.width, h = from.height;
    if (std::abs(dx) >= w || std::abs(dy) >= h) return false;
    const mapPanParts_S parts = mapPanParts(dx, dy, w, h);
    const wxRect kept = toWx(parts.kept);
    // The part still in view is the old picture moved when every item that reaches into it
    // moved by the same amount, and the same items reach into it, in the same order. (Above
    // or below 100 % the items' places can round otherwise than the tiles'.)
    for (overlayItem_S& it : composedItems_) it.at = {it.at.x + dx, it.at.y + dy};
    auto reaching = [&](const std::vector<overlayItem_S>& list, std::vector<const overlayItem_S*>& out) {
        for (const overlayItem_S& it : list) {
            wxRect r;
            if (!itemBounds(it, r)) return false;
            if (r.Intersects(kept)) out.push_back(&it);
        }
        return true;
    };
    std::vector<const overlayItem_S*> before, after;
    if (!reaching(composedItems_, before) || !reaching(items, after) || before.size() != after.size()) return false;
    for (size_t i = 0; i < before.size(); ++i)
        if (!(*before[i] == *after[i])) return false;

    if (!composedSpare_.IsOk() || composedSpare_.GetWidth() != w || composedSpare_.GetHeight() != h)
        composedSpare_ = wxBitmap(w, h, 24);
    if (!composedSpare_.IsOk()) return false;
    {
        wxMemoryDC memory(composedSpare_);
        memory.DrawBitmap(composed_, dx, dy, false);
        for (const mvRect_S& part : parts.bands) {
            if (part.IsEmpty()) continue;
            const wxRect band = toWx(part);
            wxDCClipper clip(memory, band);
            PaintLayers(memory, band, items, &band);
        }
    }
    std::swap(composed_, composedSpare_);
    ++scrolledPictures_;
    composedFrom_ = from;
    composedItems_ = items;
    overlayComposed_ = true;
    return true;
}

void mapCompositor_C::paintImage(wxDC& dc, const wxRect& dirty) {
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

void mapCompositor_C::paintGlobal(wxDC& dc, const wxRect& dirty) {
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

void mapCompositor_C::paintOverlay(wxDC& dc, const std::vector<overlayItem_S>& items, const wxRect* within) {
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

void mapCompositor_C::drawLabel(wxDC& dc, const overlayItem_S& it) {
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
    for (const auto& o : mapHaloAround) dc.DrawText(label, x + o[0], y + o[1]);
    dc.SetTextForeground(fromBgr(it.colour));
    dc.DrawText(label, x, y);
}

void mapCompositor_C::drawIcon(wxDC& dc, const overlayItem_S& it) {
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
