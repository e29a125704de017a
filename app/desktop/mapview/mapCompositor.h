// What the main map view window paints, made ready outside the paint: the display tiles of the
// map, the global map's pieces (the calibrated maps' pictures at their places), the pictures of
// labels and markers (sprites), and the whole client area composed in memory and drawn with one
// copy while what it shows stays the same.
//
// Rules:
//   1. Paint decodes nothing and scales nothing: the Prepare steps make the tiles, pieces and
//      sprites; a paint that finds no sprite draws the item itself, the same picture.
//   2. The composed picture stands for the layers only while everything it was composed from
//      is unchanged (composedFrom_S); any change composes it again at the next paint, or moves
//      it after a pan when every item still in view moved with the map.
//   3. A map whose picture cannot be opened for the global map is tried once and reported once,
//      after the next paint (TakePendingError).
#pragma once

#include <wx/bitmap.h>
#include <wx/font.h>

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/desktop/icons/IconImageList.h"
#include "app/desktop/mapview/mainMapView.h"

class wxDC;
class wxRect;
class wxWindow;

// The view state a preparation was made for; a paint of another state asks for a refresh.
struct mapViewState_S {
    mvRect_S visible, client;
    int zoom = 0;
    static mapViewState_S Of(const AreaMapWnd_V& view) {
        return {view.Viewport().GetVisibleRect(), view.Viewport().GetClientRect(), view.Viewport().GetZoom()};
    }
    friend bool operator==(const mapViewState_S&, const mapViewState_S&) = default;
};

class mapCompositor_C {
public:
    // owner: the window painted into, whose text measures and event queue the sprites use; both
    // outlive the compositor.
    mapCompositor_C(wxWindow& owner, mainMapView_C& view);
    ~mapCompositor_C();
    mapCompositor_C(const mapCompositor_C&) = delete;
    mapCompositor_C& operator=(const mapCompositor_C&) = delete;

    void SetIconLookup(iconPictureLookup_F lookup) { iconLookup_ = std::move(lookup); }
    // The icons' pictures changed: they are looked up again when the items are next prepared.
    void IconsChanged();

    // The image area whose objects' items may reach into a client rectangle.
    static mvRect_S OverlayArea(const mvRect_S& client);

    // ---- preparing (rule 1)
    // Nothing to show (no image, no client area): pieces and composed picture dropped.
    void Clear();
    // The overlay items to paint changed: the composed picture no longer shows them.
    void ItemsChanged() { overlayComposed_ = false; }
    // The display tiles of the map's picture for the client area; false while the picture has
    // not come yet (bitmaps for its first step's tiles are made ahead meanwhile).
    bool PrepareMap(const mvRect_S& client);
    // The global map's pieces for the client area, each map's picture asked for when missing.
    void PrepareGlobal(const mvRect_S& client);
    // The items' sprites; true when more remain for a later call (a first paint costs no more
    // than drawing them).
    bool PrepareSprites(const std::vector<overlayItem_S>& items);
    // The failures met while preparing (rule 3), emptied.
    std::u16string TakePendingError();
    bool HasPendingError() const { return !pendingError_.empty(); }

    // ---- painting
    // Pane, map and overlay items (with within, only those that may reach into it).
    void PaintLayers(wxDC& dc, const wxRect& dirty, const std::vector<overlayItem_S>& items,
                     const wxRect* within = nullptr);
    // Draws the composed picture of items for state (rule 2); false when it cannot stand in for
    // the layers.
    bool PaintComposed(wxDC& dc, const wxRect& dirty, const mapViewState_S& state,
                       const std::vector<overlayItem_S>& items);
    // The area zoom's band while it is armed.
    void PaintZoomBand(wxDC& dc);

    // Labels drawn ahead (the benchmark and tests).
    size_t LabelSpriteCount() const { return labelSpriteCount_; }
    // How often the whole picture was composed, and how often a pan moved it instead (tests).
    size_t ComposedPictureCount() const { return composedPictures_; }
    size_t ScrolledPictureCount() const { return scrolledPictures_; }

private:
    struct composedFrom_S {
        mapViewState_S state;
        int width = 0, height = 0;
        uint64_t raster = 0;
        uint64_t pieces = 0;     // piecesChanged_ when composed
        uint64_t pictures = 0;   // picturesMade_ when composed
        uint32_t pane = 0;
        friend bool operator==(const composedFrom_S&, const composedFrom_S&) = default;
    };
    composedFrom_S composedFromNow(const mapViewState_S& state) const;
    // After a pan: the composed picture moved and only what came into view drawn; false when
    // something still in view did not move with the map.
    bool scrollComposed(const composedFrom_S& from, const std::vector<overlayItem_S>& items);
    void paintImage(wxDC& dc, const wxRect& dirty);
    void paintGlobal(wxDC& dc, const wxRect& dirty);
    void paintOverlay(wxDC& dc, const std::vector<overlayItem_S>& items, const wxRect* within);
    // The client pixels an item draws on; false when not known (a label without its picture).
    bool itemBounds(const overlayItem_S& item, wxRect& out) const;
    void drawLabel(wxDC& dc, const overlayItem_S& item);
    void drawIcon(wxDC& dc, const overlayItem_S& item);
    const wxBitmap* labelSprite(const overlayItem_S& item) const;
    // The project icon at the item's size; a null bitmap when it has no picture.
    wxBitmap projectIcon(const overlayItem_S& item) const;
    // The project icon, or the plain marker drawn into a picture of its own.
    wxBitmap drawnIcon(const overlayItem_S& item) const;

    wxWindow& owner_;
    mainMapView_C& view_;
    iconPictureLookup_F iconLookup_;
    wxFont fonts_[4];

    // The global map's pictures of the calibrated maps at the places PrepareGlobal found, each
    // scaled once for what it shows: the image, the box's size and the part's place in it.
    struct piece_S {
        uint64_t raster = 0;
        mvSize_S boxSize;
        mvRect_S inBox;   // the part, relative to the box
        mvRect_S part;    // client pixels
        wxBitmap bitmap;
    };
    std::vector<piece_S> globalPieces_;
    uint64_t piecesChanged_ = 0;
    std::set<const void*> failedMaps_;   // map records whose image could not be opened
    std::u16string pendingError_;        // shown after the next paint

    wxBitmap composed_;
    wxBitmap composedSpare_;                     // the next picture of a pan
    composedFrom_S composedFrom_;
    std::vector<overlayItem_S> composedItems_;   // the items composed_ shows
    bool composedOk_ = false;                    // composed_ shows composedFrom_ and composedItems_
    bool overlayComposed_ = false;               // the items to paint are composedItems_
    size_t composedPictures_ = 0;
    size_t scrolledPictures_ = 0;

    // Labels and plain markers are drawn once into pictures of their own (with their
    // transparency) and copied at every paint: a label with its halo is nine text draws, its
    // copy one bitmap.
    struct labelSprite_S {
        int font = 0;
        uint32_t colour = 0;
        wxBitmap bitmap;
    };
    std::unordered_map<std::u16string, std::vector<labelSprite_S>> labelSprites_;  // by text
    size_t spriteBytes_ = 0;
    size_t labelSpriteCount_ = 0;
    uint64_t picturesMade_ = 0;
    struct iconSprite_S {
        mvSize_S size;
        wxBitmap bitmap;
    };
    std::map<std::u16string, iconSprite_S> icons_;  // plain markers and project icons, by name
};
