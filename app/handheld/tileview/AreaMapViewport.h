// The handheld map view's geometry: the client size, the open map's image size, the zoom and
// the view centre, the limits the centre stays within, and the zoom and scroll steps that move
// them. A plain value; the map view model owns one.
//
// Coordinates: W x H is the client size, (cx, cy) the view centre in image pixels, z the zoom
// (image pixels per client pixel, a float). Every int division and every float-to-int
// conversion truncates toward zero (values beyond int saturate):
//   client -> image   x' = trunc((x - W/2) * z) + cx
//   image -> client   x  = trunc((x' - cx) * (1/z)) + W/2
//   visible rect      left = cx - trunc(W*z)/2, width trunc(W*z) (y likewise)
//
// Limits (Clamp): the zoom is at most 1.2 times the zoom that fits the image into the client
// area; the centre may leave the image by half the client area beyond its edge, or 1000 image
// pixels when that is more. Clamp snaps a zoom between 0.5 and 1.5 (both excluded) to 1 when
// asked.
#pragma once

#include "app/common/logic/PixelGeometry.h"

// Truncates toward zero; values beyond int saturate and NaN is 0 (a zoom that has run away
// must not make a conversion undefined).
int amTruncInt(double v);

class amViewport_C {
public:
    void SetClientSize(int width, int height);
    int ClientWidth() const { return clientWidth_; }
    int ClientHeight() const { return clientHeight_; }
    // The open map's size in image pixels (0 x 0: none open).
    void SetImageSize(int width, int height);
    int ImageWidth() const { return imageWidth_; }
    int ImageHeight() const { return imageHeight_; }
    float Zoom() const { return zoom_; }
    void SetZoom(float zoom) { zoom_ = zoom; }
    pxPoint_S Centre() const { return {cx_, cy_}; }
    void SetCentre(pxPoint_S centre) { cx_ = centre.x; cy_ = centre.y; }
    // The centre's limits as Clamp set them last (left = min x, right = max x; both included).
    pxRect_S PanLimits() const { return {panMinX_, panMinY_, panMaxX_, panMaxY_}; }

    pxPoint_S ClientToImage(pxPoint_S client) const;
    pxPoint_S ImageToClient(pxPoint_S image) const;
    pxRect_S VisibleRect() const;
    // Image pixels that share of a length of clientPx client pixels covers at this zoom: at
    // least 1.
    int ImageSpan(int clientPx, double share) const;

    // Limits the zoom, works out the centre's limits and keeps the centre inside them.
    void Clamp(bool snap);
    // Moves the centre to the point held inside the limits; false when it stays where it was.
    bool MoveCentre(pxPoint_S to);
    // A drag from the tap at client point from, the centre then being centreAtTap, to the
    // client point to: the map moves twice the pen's way. False when the centre stays.
    bool PanFromTap(pxPoint_S centreAtTap, pxPoint_S from, pxPoint_S to);

    // The zoom steps: halve, double, one to one (each snapped and clamped); Fit shows the whole
    // image, centred.
    void ZoomIn();
    void ZoomOut();
    void OneToOne();
    void Fit();
    // The rectangle between client points a and b fills the client area: centred on its middle,
    // zoomed when it is at least minSidePx on both sides. False when it was too small to zoom
    // (the centre has moved all the same).
    bool ZoomToRectangle(pxPoint_S a, pxPoint_S b, int minSidePx);

private:
    void zoomBy(float factor);

    int clientWidth_ = 0;
    int clientHeight_ = 0;
    int imageWidth_ = 0;   // image pixels of the open map (1000 for the global one)
    int imageHeight_ = 0;
    float zoom_ = 1.0f;    // image pixels per client pixel
    int cx_ = 0;           // view centre, image pixels
    int cy_ = 0;
    int panMinX_ = 0, panMaxX_ = 0, panMinY_ = 0, panMaxY_ = 0;  // centre limits, image pixels
};
