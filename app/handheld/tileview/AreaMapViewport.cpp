/*
 * Carries the map view's geometry. Each zoom or size change goes through Clamp, which caps the
 * zoom and recomputes the centre limits from the client size, image size and zoom. It then holds
 * the current centre inside those limits through MoveCentre. The conversions and the visible
 * rectangle read the same client size, zoom and centre, so they agree only while all three are
 * current.
 */
#include "app/handheld/tileview/AreaMapViewport.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

int amTruncInt(double v) {
    // The negated test also catches NaN, which compares false with everything.
    if (!(v > -2147483520.0)) return std::isnan(v) ? 0 : std::numeric_limits<int>::min();
    if (v >= 2147483520.0) return std::numeric_limits<int>::max();
    return static_cast<int>(v);
}

void amViewport_C::SetClientSize(int width, int height) {
    clientWidth_ = std::max(0, width);
    clientHeight_ = std::max(0, height);
}

void amViewport_C::SetImageSize(int width, int height) {
    imageWidth_ = width;
    imageHeight_ = height;
}

pxPoint_S amViewport_C::ClientToImage(pxPoint_S c) const {
    // Example: W = 240, zoom 2, cx = 500: client x 0 gives trunc(-120 * 2) + 500 = 260.
    return {amTruncInt((c.x - clientWidth_ / 2) * zoom_) + cx_, amTruncInt((c.y - clientHeight_ / 2) * zoom_) + cy_};
}

pxPoint_S amViewport_C::ImageToClient(pxPoint_S i) const {
    const float inverse = 1.0f / zoom_;
    return {amTruncInt((i.x - cx_) * inverse) + clientWidth_ / 2, amTruncInt((i.y - cy_) * inverse) + clientHeight_ / 2};
}

pxRect_S amViewport_C::VisibleRect() const {
    const int w = amTruncInt(clientWidth_ * zoom_), h = amTruncInt(clientHeight_ * zoom_);
    return pxRect_S::At(cx_ - w / 2, cy_ - h / 2, w, h);
}

int amViewport_C::ImageSpan(int clientPx, double share) const {
    return std::max(1, amTruncInt(clientPx * double(zoom_) * share));
}

void amViewport_C::Clamp(bool snap) {
    if (snap && 0.5f < zoom_ && zoom_ < 1.5f) zoom_ = 1.0f;
    const int w = clientWidth_, h = clientHeight_;
    if (w > 0 && h > 0) {
        const float fit = std::max(float(imageWidth_) / w, float(imageHeight_) / h);
        // Without an image there is nothing to fit.
        if (fit > 0 && zoom_ > 1.2 * fit) zoom_ = static_cast<float>(1.2 * fit);
    }
    // Example: client 240 x 320, image 2400 x 1600: fit is 10 and the zoom is capped at 12; mx =
    // max(1000, 240) = 1000, so the centre's x runs from 1440 - 1000 = 440 to 3400 - 1440 = 1960.
    const int mx = std::max(1000, amTruncInt((w * zoom_ - imageWidth_) * 0.5));
    const int my = std::max(1000, amTruncInt((h * zoom_ - imageHeight_) * 0.5));
    panMinX_ = amTruncInt(w * zoom_ * 0.5 - mx);
    panMaxX_ = amTruncInt((imageWidth_ + mx) - w * zoom_ * 0.5);
    panMinY_ = amTruncInt(h * zoom_ * 0.5 - my);
    panMaxY_ = amTruncInt((imageHeight_ + my) - h * zoom_ * 0.5);
    MoveCentre({cx_, cy_});
}

bool amViewport_C::MoveCentre(pxPoint_S to) {
    const int nx = std::min(std::max(to.x, panMinX_), panMaxX_);
    const int ny = std::min(std::max(to.y, panMinY_), panMaxY_);
    if (nx == cx_ && ny == cy_) return false;
    cx_ = nx;
    cy_ = ny;
    return true;
}

bool amViewport_C::PanFromTap(pxPoint_S centreAtTap, pxPoint_S from, pxPoint_S to) {
    // The pen's way is in client pixels, doubled and scaled by the zoom into image pixels. It is
    // added to the centre at the tap, not the current centre, so repeated moves of one drag do not
    // add up.
    return MoveCentre({centreAtTap.x + amTruncInt(2 * (from.x - to.x) * zoom_),
                       centreAtTap.y + amTruncInt(2 * (from.y - to.y) * zoom_)});
}

void amViewport_C::zoomBy(float factor) {
    zoom_ *= factor;
    Clamp(true);
}

void amViewport_C::ZoomIn() { zoomBy(0.5f); }
void amViewport_C::ZoomOut() { zoomBy(2.0f); }

void amViewport_C::OneToOne() {
    zoom_ = 1.0f;
    Clamp(true);
}

void amViewport_C::Fit() {
    if (clientWidth_ <= 0 || clientHeight_ <= 0) return;
    zoom_ = std::max(float(imageWidth_) / clientWidth_, float(imageHeight_) / clientHeight_);
    Clamp(false);
    // The image's middle, as it stands (no clamp after it).
    cx_ = imageWidth_ / 2;
    cy_ = imageHeight_ / 2;
}

bool amViewport_C::ZoomToRectangle(pxPoint_S a, pxPoint_S b, int minSidePx) {
    SetCentre(ClientToImage({(a.x + b.x) / 2, (a.y + b.y) / 2}));
    const int w = std::abs(b.x - a.x), h = std::abs(b.y - a.y);
    if (w < minSidePx || h < minSidePx || clientWidth_ <= 0 || clientHeight_ <= 0) return false;
    // Example: a 60 x 80 rectangle on a 240 x 320 client gives ratios 0.25 and 0.25, so the zoom
    // becomes a quarter of what it was.
    const float rx = float(w) / clientWidth_, ry = float(h) / clientHeight_;
    zoom_ *= std::max(rx, ry);
    Clamp(false);
    return true;
}
