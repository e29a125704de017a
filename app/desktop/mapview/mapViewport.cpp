/*
 * Implements the viewport's zoom steps, zoom changes, scrolling and conversions between client
 * points and image pixels. Each zoom change passes through clampZoom or zoomFromFloat, so zoom_
 * stays within minZoom..maxZoom. Most changes end by rebuilding visible_ with mvCentreFittingAxes
 * or mvCenteredRect. ScrollBy keeps fractions of an image pixel in restX_ and restY_, which each
 * zoom change and each new image clear. Each conversion rebuilds the shown area from visible_ and
 * Factor.
 */
#include "app/desktop/mapview/mapViewport.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

int clampZoom(long long zoom) {
    // The clamp is done in long long, so values beyond int's range are held before narrowing.
    return static_cast<int>(std::clamp<long long>(zoom, mapViewport_C::minZoom, mapViewport_C::maxZoom));
}

// trunc of a float into the zoom range; a value that is not finite counts as the top.
int zoomFromFloat(float value) {
    // This check comes before the cast, because converting a float beyond the range of long long
    // is undefined. Small values go through clampZoom: 0.4 truncates to 0 and becomes 1.
    if (!std::isfinite(value) || value >= static_cast<float>(mapViewport_C::maxZoom)) return mapViewport_C::maxZoom;
    return clampZoom(static_cast<long long>(value));
}

}  // namespace

int mapViewport_C::NextZoomIn(int zoom, bool wrap) {
    // Example: zoom 110 gives 125. Zoom 400 or above gives 10 with wrap and 0 without.
    if (zoom >= zoomSteps[std::size(zoomSteps) - 1]) return wrap ? zoomSteps[0] : 0;
    for (int s : zoomSteps) {
        if (s > zoom) return s;
    }
    return 0;
}

int mapViewport_C::NextZoomOut(int zoom) {
    // This returns the largest step below zoom. Example: 110 gives 100, and 100 gives 75.
    if (zoom <= zoomSteps[0]) return 0;
    int next = zoomSteps[0];
    for (int s : zoomSteps) {
        if (s < zoom) next = s;
    }
    return next;
}

// Example: zoom 200 gives 0.5 and zoom 50 gives 2.
float mapViewport_C::Factor() const { return static_cast<float>(1.0 / (zoom_ / 100.0)); }

void mapViewport_C::Reset() {
    zoom_ = 100;
    client_ = {};
    imageW_ = imageH_ = 0;
    restX_ = restY_ = 0.0;
}

void mapViewport_C::TakeImage(int width, int height) {
    imageW_ = width;
    imageH_ = height;
    if (client_.IsEmpty()) visible_ = {0, 0, width, height};
    else visible_ = mvCenteredRect(width / 2, height / 2, client_.Width(), client_.Height());
    // A new image opens centred: left = W/2 - cw/2, right = W/2 + cw/2.
    zoom_ = 100;
    restX_ = restY_ = 0.0;
}

void mapViewport_C::Resize(int w, int h) {
    // Negative sizes count as 0. The rectangle is re-centred on the old centre at the new client
    // size, then fitted to the image with the current factor.
    client_ = {0, 0, std::max(w, 0), std::max(h, 0)};
    visible_ = mvCentreFittingAxes(
        mvCenteredRect(visible_.CenterX(), visible_.CenterY(), client_.Width(), client_.Height()), Factor(),
        imageW_, imageH_);
}

void mapViewport_C::SetZoom(int zoom) {
    zoom_ = clampZoom(zoom);
    restX_ = restY_ = 0.0;
    // mvCentreFittingAxes re-centres any axis along which the image now fits entirely.
    visible_ = mvCentreFittingAxes(visible_, Factor(), imageW_, imageH_);
}

float mapViewport_C::GetFitRatio() const {
    // Callers must have a non-zero client height and an image; ZoomToFit checks both. Example:
    // client 800x600 (aspect 1.33) and image 4000x2000 (aspect 2): width decides, so the ratio is
    // 4000 / 800 = 5.
    const float clientAspect = static_cast<float>(client_.Width()) / static_cast<float>(client_.Height());
    const float imageAspect = static_cast<float>(imageW_) / static_cast<float>(imageH_);
    if (clientAspect >= imageAspect) return static_cast<float>(imageH_) / static_cast<float>(client_.Height());
    return static_cast<float>(imageW_) / static_cast<float>(client_.Width());
}

bool mapViewport_C::ZoomToFit() {
    // Without an image or with no client area the ratio divides by zero: nothing to fit.
    if (!HasImage() || client_.IsEmpty()) return false;
    const float ratio = GetFitRatio();
    // A ratio of 5 gives (1 / 5) * 100 = 20 %.
    zoom_ = zoomFromFloat((1.0f / ratio) * 100.0f);
    restX_ = restY_ = 0.0;
    visible_ = mvCenteredRect(imageW_ / 2, imageH_ / 2, client_.Width(), client_.Height());
    return true;
}

bool mapViewport_C::ZoomToClientRect(const mvRect_S& r) {
    const mvPoint_S a = ClientToImage({r.left, r.top});
    const mvPoint_S b = ClientToImage({r.right, r.bottom});
    return ZoomToImageRect({a.x, a.y, b.x, b.y});
}

bool mapViewport_C::ZoomToImageRect(const mvRect_S& r) {
    const int rw = r.right - r.left, rh = r.bottom - r.top;
    // A band without width or height (a click while area zoom is armed) says nothing.
    if (rw <= 0 || rh <= 0 || client_.IsEmpty()) return false;
    const float ca = static_cast<float>(client_.Width()) / static_cast<float>(client_.Height());
    const float ra = static_cast<float>(rw) / static_cast<float>(rh);
    int nw = 0, nh = 0;
    float s = 0.0f;
    // The band's longer relative side fills the client, and the other side grows to the client's
    // aspect. Example: client 800x600 and band 400x100 give nw 400, nh 300, s 0.5 and a wanted
    // zoom of 200.
    if (ca < ra) {
        nw = rw;
        nh = static_cast<int>(rw / ca);
        s = static_cast<float>(nw) / static_cast<float>(client_.Width());
    } else {
        nh = rh;
        nw = static_cast<int>(ca * rh);
        s = static_cast<float>(nh) / static_cast<float>(client_.Height());
    }
    const float wanted = (1.0f / s) * 100.0f;
    // The upper bound is maxZoom + 1 because truncation turns 3200.9 into 3200. A NaN fails both
    // comparisons, so it counts as held.
    const bool held = !(wanted >= static_cast<float>(minZoom) && wanted < static_cast<float>(maxZoom + 1));
    zoom_ = zoomFromFloat(wanted);
    restX_ = restY_ = 0.0;
    const int cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
    // nw / s is about the client width. In the example, 200 / 0.5 = 400 on each side gives an
    // 800-wide rectangle around the band's centre.
    mvRect_S v{static_cast<int>(cx - (nw / 2) / s), static_cast<int>(cy - (nh / 2) / s),
               static_cast<int>(cx + (nw / 2) / s), static_cast<int>(cy + (nh / 2) / s)};
    // A band of a pixel or two (or one that needs a zoom beyond the limit) leaves halves of 0:
    // the visible rectangle is then the client's size on the band's centre, as it is otherwise.
    if (v.IsEmpty() || held) v = mvCenteredRect(cx, cy, client_.Width(), client_.Height());
    visible_ = v;
    return true;
}

// The new centre is not fitted against the image edges.
void mapViewport_C::CenterOn(mvPoint_S p) { visible_ = mvCenteredRect(p.x, p.y, client_.Width(), client_.Height()); }

void mapViewport_C::ClampScroll(mvPoint_S* s) const {
    if (!HasImage()) return;
    // Without an image there are no edges to clamp against, so the step stays as asked.
    mvClampScrollStep(visible_, Factor(), imageW_, imageH_, s);
}

void mapViewport_C::ScrollBy(mvPoint_S delta) {
    const float f = Factor();
    // Example: at zoom 400, f is 0.25. Moves of one client pixel each add 0.25, and the fourth
    // move reaches 1 and steps one image pixel.
    const double wantX = delta.x * f + restX_;
    const double wantY = delta.y * f + restY_;
    mvPoint_S s{static_cast<int>(wantX), static_cast<int>(wantY)};
    restX_ = wantX - s.x;
    restY_ = wantY - s.y;
    const mvPoint_S asked = s;
    ClampScroll(&s);
    // An axis whose step was cut loses its rest, so a refused move does not build up.
    if (s.x != asked.x) restX_ = 0.0;
    if (s.y != asked.y) restY_ = 0.0;
    visible_ = mvCentreFittingAxes(visible_.Offset(s.x, s.y), f, imageW_, imageH_);
}

mvRect_S mapViewport_C::ShownArea() const {
    const float f = Factor();
    const int cx = visible_.CenterX(), cy = visible_.CenterY();
    // The half-sizes are truncated. Example: a visible width of 800 at f 0.5 gives a half-width of
    // 200, a shown area 400 wide.
    const int hw = static_cast<int>(visible_.Width() * f * 0.5);
    const int hh = static_cast<int>(visible_.Height() * f * 0.5);
    return {cx - hw, cy - hh, cx + hw, cy + hh};
}

mvPoint_S mapViewport_C::ImageToClient(mvPoint_S image) const { return MapRectToRect(image, ShownArea(), client_); }
mvPoint_S mapViewport_C::ClientToImage(mvPoint_S client) const { return MapRectToRect(client, client_, ShownArea()); }

mvRect_S mapViewport_C::ClientRectToImageRect(const mvRect_S& r) const {
    const mvPoint_S a = ClientToImage({r.left, r.top});
    const mvPoint_S b = ClientToImage({r.right, r.bottom});
    return {a.x, a.y, b.x, b.y};
}
