// Where a map view looks: the zoom, the visible rectangle, the client area and the size of the
// image shown, and the conversions between client points and image pixels that follow from
// them. A plain value: it draws nothing and tells no one; the view that holds it repaints.
//
// f = 1 / (zoom / 100) in single precision is the number of image pixels a client pixel
// covers. The visible rectangle has the client's size and is centred on the image point shown
// at the client's centre (cx, cy). The shown area S is the image rectangle centred there, of
// half-size trunc(visibleWidth * f * 0.5) by trunc(visibleHeight * f * 0.5). ImageToClient
// maps S onto the client rectangle, ClientToImage the client rectangle onto S (MapRectToRect).
// Along an axis where the whole image fits into the client area, the image stays in its middle.
#pragma once

#include "app/desktop/mapview/mapGeometry.h"

class mapViewport_C {
public:
    static constexpr int zoomSteps[] = {10, 25, 50, 75, 100, 125, 150, 200, 400};
    // Fit and area zoom give any zoom; it is held within these so that no conversion divides
    // by zero and no display tile grows without bound.
    static constexpr int minZoom = 1;
    static constexpr int maxZoom = 3200;

    // The next zoom step up from zoom (wrap: from the top step to the bottom one) and down; 0
    // when there is none.
    static int NextZoomIn(int zoom, bool wrap);
    static int NextZoomOut(int zoom);

    int GetZoom() const { return zoom_; }
    // Image pixels per client pixel.
    float Factor() const;
    const mvRect_S& GetVisibleRect() const { return visible_; }
    void SetVisibleRect(const mvRect_S& r) { visible_ = r; }
    // The last client rectangle; empty before the first Resize and after Reset.
    const mvRect_S& GetClientRect() const { return client_; }
    bool HasImage() const { return imageW_ > 0 && imageH_ > 0; }
    int ImageWidth() const { return imageW_; }
    int ImageHeight() const { return imageH_; }

    // No image, no client area, zoom 100; the visible rectangle stays.
    void Reset();
    // A newly shown image at 100 %, centred in the client area (the visible rectangle is the
    // image itself while no client area is known).
    void TakeImage(int width, int height);
    // No image any more; zoom and place stay.
    void DropImage() { imageW_ = imageH_ = 0; }
    // The client area took a new size: the visible centre stays.
    void Resize(int clientWidth, int clientHeight);

    // Any zoom, held within minZoom..maxZoom; the visible centre stays.
    void SetZoom(int zoom);
    // The zoom at which the whole image fits the client area, as client pixels per image
    // pixel inverted (above 1: the image is larger than the client area).
    float GetFitRatio() const;
    // The whole image in the client area, centred; false (nothing changed) without an image or
    // without a client area.
    bool ZoomToFit();
    // The zoom and place that show the rectangle of image pixels (or of client points) as
    // large as the client area allows; false (nothing changed) for a rectangle without width
    // or height, or without a client area.
    bool ZoomToImageRect(const mvRect_S& image);
    bool ZoomToClientRect(const mvRect_S& client);
    // The image point at the client's centre.
    void CenterOn(mvPoint_S image);

    // Refuses, axis by axis, a step (image pixels) that takes the shown area outside the image
    // by more than half its own size.
    void ClampScroll(mvPoint_S* step) const;
    // Moves the place by a delta of client pixels, clamped. Above 100 % a client pixel is less
    // than an image pixel: the part of a pixel a move does not reach is kept for the next
    // move (until ForgetScrollRest), so a slow drag still moves the map.
    void ScrollBy(mvPoint_S clientDelta);
    void ForgetScrollRest() { restX_ = restY_ = 0.0; }

    mvRect_S ShownArea() const;
    mvPoint_S ImageToClient(mvPoint_S image) const;
    mvPoint_S ClientToImage(mvPoint_S client) const;
    mvRect_S ClientRectToImageRect(const mvRect_S& client) const;

private:
    int zoom_ = 100;     // percent, minZoom..maxZoom
    mvRect_S visible_;   // centre: the image point at the client centre; size: the client's
    mvRect_S client_;    // last client rectangle; empty after a reset
    int imageW_ = 0;     // pixels; 0 without image
    int imageH_ = 0;
    double restX_ = 0.0;  // image pixels of scrolling not yet applied (|r| < 1)
    double restY_ = 0.0;
};
