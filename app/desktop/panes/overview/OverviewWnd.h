// The Overview pane's window: the followed map view's whole image fitted into the pane, drawn
// once into a cached picture from the image's small levels, with the marker over the part the
// view shows. overviewModel_C holds the geometry and the mouse states.
//
// The marker follows the view: it is taken when the view is followed (so the first paint shows
// it) and again whenever the view's shown area has changed, checked when the program is idle
// (a comparison of two rectangles), never while the user drags the marker.
//
// The window keeps the followed map's id, not its view: the view is looked up in the document's
// table at each use (idle, paint, click), so a view closed meanwhile is simply not found and the
// overview empties itself.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include <wx/bitmap.h>
#include <wx/window.h>

#include "app/desktop/logic/DocPanes.h"
#include "app/desktop/panes/overview/OverviewModel.h"
#include "app/desktop/panes/overview/OverviewPane.h"

class DocProject_V;
class mainMapView_C;
class mapRaster_C;

class OverviewWnd_C : public wxWindow, public OverviewPane_V {
public:
    OverviewWnd_C(wxWindow* parent, const paneHost_S& host = {});

    // OverviewPane_V
    void Clear() override { ResetOverview(); }
    void FollowMapView(DocMapView_V* view) override;

    // No view followed: only the pane's background.
    void ResetOverview();
    // The map model whose image the overview shows (none: ResetOverview), kept alive by the
    // caller while it is followed (tests without a document).
    void FollowMapWnd(mainMapView_C* view);
    // The followed view's model, looked up now; none when nothing is followed or its view is gone.
    mainMapView_C* Followed() const { return source_ ? source_() : nullptr; }
    // The view painted: its shown area is the marker.
    void SetMarker(const mvRect_S& imageRect);

    overviewModel_C& Model() { return model_; }
    // Paints into any DC of the client size (the paint handler, screenshots, tests).
    void PaintInto(wxDC& dc);

private:
    void onPaint(wxPaintEvent&);
    void onSize(wxSizeEvent&);
    void onLeftDown(wxMouseEvent&);
    void onMotion(wxMouseEvent&);
    void onLeftUp(wxMouseEvent&);
    void onCaptureLost(wxMouseCaptureLostEvent&);
    void onKeyDown(wxKeyEvent&);
    void onIdle(wxIdleEvent&);
    void updateCursor();
    void renderPicture();
    // On the global map: the calibrated maps' pictures into the cached picture.
    void drawGlobalPieces(wxDC& dc, const wxSize& size);
    // The picture ids of the views the global map draws from (0: none yet); empty when the
    // followed view is not the global map.
    std::vector<uint64_t> pieceRasters() const;

    // Follows what source answers at each use (an empty source: nothing).
    void follow(std::function<mainMapView_C*()> source);

    DocProject_V* project_ = nullptr;
    std::function<mainMapView_C*()> source_;
    overviewModel_C model_;
    std::shared_ptr<mapRaster_C> raster_;  // the followed image's levels
    wxBitmap picture_;                    // the fitted image, client size
    std::vector<uint64_t> pieceRasters_;  // what the picture's global map pieces were drawn from
};
