// The editor's map view window: a thin wx window over mainMapView_C. It feeds the model the
// mouse, keyboard, timer, size and command events, and paints the map from the display tile
// cache with the model's overlay items on top. Every decision is the model's.
#pragma once

#include <wx/bitmap.h>
#include <wx/timer.h>
#include <wx/window.h>

#include <functional>
#include <map>
#include <set>
#include <unordered_map>
#include <vector>
#include <memory>
#include <string>

#include "app/desktop/icons/IconImageList.h"
#include "app/desktop/mapview/mainMapView.h"

class wxDC;

class CMainAreaMapWnd : public wxWindow {
public:
    // The bitmap of a project icon by its file name; a null bitmap draws a plain marker.
    using iconLookup_F = iconPictureLookup_F;

    CMainAreaMapWnd(wxWindow* parent, mapViewEnv_V* env, wxWindowID id = wxID_ANY);
    ~CMainAreaMapWnd() override;

    mainMapView_C& View() { return view_; }
    void SetIconLookup(iconLookup_F lookup) { iconLookup_ = std::move(lookup); }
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
    // Labels drawn ahead (the benchmark and tests).
    size_t LabelSpriteCount() const { return labelSpriteCount_; }
    // How often the whole picture was composed, and how often a pan moved it instead (tests).
    size_t ComposedPictureCount() const { return composedPictures_; }
    size_t ScrolledPictureCount() const { return scrolledPictures_; }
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

    // Everything but the zoom band: the pane, the map and the overlay items (with within, only
    // those that may reach into it).
    void paintLayers(wxDC& dc, const wxRect& dirty, const std::vector<overlayItem_S>& items,
                     const wxRect* within = nullptr);
    // Draws the composed picture when it shows what this paint must show, composing it first
    // when what it shows changed; false when it cannot stand in for the layers.
    bool paintComposed(wxDC& dc, const wxRect& dirty);
    void paintImage(wxDC& dc, const wxRect& dirty);
    void paintGlobal(wxDC& dc, const wxRect& dirty);
    void paintOverlay(wxDC& dc, const std::vector<overlayItem_S>& items, const wxRect* within = nullptr);
    // The client pixels an item draws on; false when not known (a label without its picture).
    bool itemBounds(const overlayItem_S& item, wxRect& out) const;
    void drawLabel(wxDC& dc, const overlayItem_S& item);
    void drawIcon(wxDC& dc, const overlayItem_S& item);
    void updateCursor();

    mainMapView_C view_;
    std::unique_ptr<host_C> host_;
    wxTimer dragTimer_;
    iconLookup_F iconLookup_;
    wxFont fonts_[4];
    // The global map's pictures of the calibrated maps at the places Prepare found, each
    // scaled once for what it shows: the image, the box's size and the part's place in it.
    struct piece_S {
        uint64_t raster = 0;
        mvSize_S boxSize;
        mvRect_S inBox;   // the part, relative to the box
        mvRect_S part;    // client pixels
        wxBitmap bitmap;
    };
    std::vector<piece_S> globalPieces_;
    // The view state the pieces were prepared for; a paint of another state asks for a refresh.
    struct preparedFor_S {
        mvRect_S visible, client;
        int zoom = 0;
        friend bool operator==(const preparedFor_S&, const preparedFor_S&) = default;
    };
    preparedFor_S preparedFor_;
    // The overlay items of the whole client area as Prepare found them (for preparedFor_);
    // every change of the view refreshes, which prepares again, and the paint that follows
    // draws them instead of building them again.
    std::vector<overlayItem_S> overlay_;
    bool overlayReady_ = false;
    bool overlayUnpainted_ = false;
    // The whole client area composed in memory (pane, map, overlay) and drawn with one copy
    // while what it shows stays the same: one copy of the whole area costs far less on the
    // screen than one per label and marker. What it was composed from: the view state, the
    // map's image or the global map's pieces, the overlay items and the pictures made for
    // them; any change composes it again at the next paint.
    struct composedFrom_S {
        preparedFor_S state;
        int width = 0, height = 0;
        uint64_t raster = 0;
        uint64_t pieces = 0;     // piecesChanged_ when composed
        uint64_t pictures = 0;   // picturesMade_ when composed
        uint32_t pane = 0;
        friend bool operator==(const composedFrom_S&, const composedFrom_S&) = default;
    };
    composedFrom_S composedFromNow() const;
    // After a pan: the composed picture moved by the pan and only what came into view drawn,
    // when everything still in view moved with the map; false when it did not.
    bool scrollComposed(const composedFrom_S& from);
    wxBitmap composed_;
    wxBitmap composedSpare_;                     // the next picture of a pan
    composedFrom_S composedFrom_;
    std::vector<overlayItem_S> composedItems_;   // the items composed_ shows
    bool composedOk_ = false;                    // composed_ shows composedFrom_ and composedItems_
    bool overlayComposed_ = false;               // overlay_ is composedItems_
    size_t composedPictures_ = 0;
    size_t prepares_ = 0;
    bool prepareWhenShown_ = false;  // a refresh came while the view was hidden
    size_t scrolledPictures_ = 0;
    uint64_t piecesChanged_ = 0;
    uint64_t picturesMade_ = 0;
    static mvRect_S overlayArea(const wxRect& r);
    preparedFor_S currentState() const;
    std::set<const void*> failedMaps_;      // map records whose image could not be opened
    std::u16string pendingError_;           // shown after the next paint

    // Labels and plain markers are drawn once into pictures of their own (with their
    // transparency) and copied at every paint: a label with its halo is nine text draws, its
    // copy one bitmap. Prepare makes them for what the view shows; a paint that finds none
    // draws the item itself, the same picture.
    void prepareSprites();
    const wxBitmap* labelSprite(const overlayItem_S& item) const;
    // The project icon at the item's size; a null bitmap when it has no picture.
    wxBitmap projectIcon(const overlayItem_S& item) const;
    // The project icon, or the plain marker drawn into a picture of its own.
    wxBitmap drawnIcon(const overlayItem_S& item) const;
    static void drawPlainMarker(wxDC& dc, mvPoint_S at, mvSize_S size);
    struct labelSprite_S {
        int font = 0;
        uint32_t colour = 0;
        wxBitmap bitmap;
    };
    std::unordered_map<std::u16string, std::vector<labelSprite_S>> labelSprites_;  // by text
    size_t spriteBytes_ = 0;
    size_t labelSpriteCount_ = 0;
    bool moreSpritesAsked_ = false;
    struct iconSprite_S {
        mvSize_S size;
        wxBitmap bitmap;
    };
    std::map<std::u16string, iconSprite_S> icons_;  // plain markers and project icons, by name
};
