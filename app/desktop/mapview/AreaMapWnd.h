// The map view base: one view shows one map of the open project. This class is the view's
// plain model, without any window: the map and its calibration, and the three parts it joins,
// each of its own: where the view looks (mapViewport_C: zoom, place, image size, client and
// image conversions), what the mouse does (mapMouse_C: modes, panning, area zoom, object
// drags, click actions) and where the picture comes from (mapImageSource_C: raster, loads,
// their failures). The mouse and the picture source reach the view only through their own
// interfaces (mapMouseView_V, mapImageView_V), which the view implements. The view repaints
// and tells its panes when they change. The window (and the tests) feed it events (OnSize,
// OnKeyDown, Mouse()) and give it a host (mapViewHost.h) for what only a window can do:
// capture, timer, repaint.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "app/desktop/mapview/mapGeometry.h"
#include "app/desktop/mapview/mapImageSource.h"
#include "app/desktop/mapview/mapMouse.h"
#include "app/desktop/mapview/mapViewHost.h"
#include "app/desktop/mapview/mapViewport.h"
#include "base/geo/CalibTransform.h"
#include "base/projectdb/kwnGeometry.h"

class mapRaster_C;
class mapRasterLoader_C;
class mapViewEnv_V;
struct kwnMapRec_S;

class AreaMapWnd_V : private mapMouseView_V, private mapImageView_V {
public:
    static constexpr int minZoom = mapViewport_C::minZoom;
    static constexpr int maxZoom = mapViewport_C::maxZoom;
    // The global map's shorter side; its longer side is held at maxGlobalSide.
    static constexpr int globalShortSide = 1000;
    static constexpr int maxGlobalSide = 64000;

    // env: what the view needs of the program; none: an environment of the view's own.
    explicit AreaMapWnd_V(mapViewEnv_V* env);
    virtual ~AreaMapWnd_V();
    AreaMapWnd_V(const AreaMapWnd_V&) = delete;
    AreaMapWnd_V& operator=(const AreaMapWnd_V&) = delete;

    void SetHost(mapViewHost_V* host) { host_ = host; }
    // A client point on the screen; unchanged without a window.
    mvPoint_S ClientToScreen(mvPoint_S p) const { return host_ ? host_->ClientToScreen(p) : p; }
    mapViewEnv_V& Env() { return *env_; }

    // ---- operations the editor view overrides
    virtual void ResetView();
    virtual void OnZoomChanged() = 0;
    virtual void ZoomInWrap();
    virtual bool IsPOIInfoTipShown() = 0;
    virtual void ShowPOIInfoTip(int ignored) = 0;
    virtual void HidePOIInfoTip() = 0;
    virtual void InvalidateObjAt(mvPoint_S client);
    virtual void OnHover(mvPoint_S client) = 0;
    virtual bool HitTestSelect(mvPoint_S client) = 0;
    virtual void AdjustScroll(mvPoint_S* delta) = 0;
    virtual void OnViewChanged() = 0;
    virtual bool OnClickAction(mvPoint_S client);
    virtual bool MoveSelObj(mvPoint_S delta) = 0;
    virtual void OnZoomingOut() {}
    virtual bool OnEnterKey() { return false; }

    // ---- map and image
    // Sets the map and loads its calibration (the global map's is built from its extent).
    void SetMapRec(kwnMapRec_S* map);
    kwnMapRec_S* GetMapRec() const override { return map_; }
    bool IsGlobalMap() const;
    bool IsCalibrated() const;
    // The view's picture: loads, the raster and a failed load's text.
    mapImageSource_C& Image() { return image_; }
    const mapImageSource_C& Image() const { return image_; }
    // On the global map: a step of another map's two-step load arrived (its picture changed, or
    // the load failed). Draws again, which prepares the pieces from the pictures as they are.
    virtual void OnMapPictureChanged(AreaMapWnd_V& other);
    // The global map's image: no pixels, a grey area of the map's size. True when none could
    // be made (the size is not known).
    bool CreateGlobalImage();
    bool BuildGlobalCalibration();
    CalibTransform_C& Calibration() { return calib_; }
    // The calibration can convert: two or more points and a solution.
    bool CanConvertGeo();

    // ---- where the view looks: the zoom, the place, the image's size and the conversions
    // between client points and image pixels. The view repaints after the changes below; a
    // change made to the viewport directly is drawn with the next repaint.
    const mapViewport_C& Viewport() const { return viewport_; }
    mapViewport_C& Viewport() override { return viewport_; }
    void ZoomIn();
    void ZoomOut();
    void ZoomToFit();
    // The document's zoom commands: any zoom, held within minZoom..maxZoom.
    void SetZoom(int zoom);
    // Scroll commands 137-140 and the arrow keys.
    enum scrollDir_E { scrollDown, scrollLeft, scrollRight, scrollUp };
    void ScrollStep(scrollDir_E dir);
    void CenterOn(mvPoint_S image);


    // ---- window events
    void OnSize(int clientWidth, int clientHeight);
    // The mouse's events, modes and drags.
    mapMouse_C& Mouse() { return mouse_; }
    const mapMouse_C& Mouse() const { return mouse_; }
    enum key_E { keyDown, keyLeft, keyRight, keyUp, keyEnter };
    // True when the key was used up (Enter only, when OnEnterKey says so).
    bool OnKeyDown(key_E key);

protected:
    void Repaint(bool erase) override;
    void DrawNow();
    bool HasCapture() const;
    // The size and the view placement of a newly shown image (loaded or global); storeSize:
    // the map record takes the size too when it differs.
    void TakeImage(int width, int height, bool storeSize) override;
    bool HasProjectDB();

    mapViewEnv_V* env_;
    mapViewHost_V* host_ = nullptr;

private:
    // The zoom or the place changed: drawn again, the panes told.
    void zoomChanged();
    // mapMouseView_V and mapImageView_V (the rest of them are the view's own operations).
    mapViewHost_V* Host() const override { return host_; }
    // Stores the picture's size in the map record when it differs; a failed write keeps the
    // stored size and is shown through the prompts.
    void StoreMapSize(int width, int height) override;
    mapViewsShared_S& SharedViews() override;
    PrjPrompts_V* Prompts() override;
    void PictureChanged() override;
    bool HasOtherGlobalMapView() const override;

    std::unique_ptr<mapViewEnv_V> ownEnv_;  // env_ when the view was given none
    bool wrap_ = false;            // only while ZoomInWrap runs
    mapViewport_C viewport_;
    mapMouse_C mouse_{*this};
    mapImageSource_C image_{*this};
    kwnMapRec_S* map_ = nullptr;
    CalibTransform_C calib_;
};

// Fills calib with a map's stored calibration points (pixel and longitude/latitude), in the
// order of the query, whether or not the map is flagged calibrated. The global map has no
// points. Returns the count.
int mvLoadMapCalibration(kwnMapRec_S* map, CalibTransform_C& calib);
// Image pixels and longitude/latitude through a map's calibration (Calibration()).
kwnLonLat_S mvImageToLatLong(CalibTransform_C& calib, mvPoint_S image);
mvPoint_S mvLatLongToImage(CalibTransform_C& calib, kwnLonLat_S lonLat);
kwnMapExtent_S mvImageRectToGeoQuad(CalibTransform_C& calib, const mvRect_S& image);
// The four corners of an extent in its corner order (LB, LU, RU, RB).
void mvGeoQuadToPixelQuad(CalibTransform_C& calib, const kwnMapExtent_S& extent, mvPoint_S out[4]);
// The extent of the view's whole image; false (and an empty extent) without image or with
// fewer than two calibration points.
bool mvGetImageExtent(AreaMapWnd_V& view, kwnMapExtent_S& out);
// The global map's image size from its extent's box: the shorter side globalShortSide, the
// longer side in proportion to the distances on the ground, held at maxGlobalSide; a box
// without width or height (or with a value that is not finite) gives a square.
mvSize_S mvGlobalMapSize(const kwnMapExtent_S& extent);
