/*
 * Builds the status bar's location text for a client point, as geographic coordinates on a
 * calibrated map that can convert them or as image pixels otherwise. Sends are skipped while the
 * text matches the last one sent, except after a switch, when another view may have written the
 * field.
 */
#include "app/desktop/mapview/mapLocationText.h"

#include "app/desktop/mapview/AreaMapWnd.h"
#include "app/desktop/mapview/mapViewEnv.h"
#include "base/geo/LatLongValue.h"
#include "base/vusys/vuWString.h"

std::u16string mapLocationText_C::LocationText(mvPoint_S p) {
    if (!view_.Viewport().HasImage()) return {};
    const mvPoint_S img = view_.Viewport().ClientToImage(p);
    if (view_.IsCalibrated() && view_.CanConvertGeo()) {
        // The image pixel under the pointer is converted through the view's calibration before
        // formatting.
        const kwnLonLat_S ll = mvImageToLatLong(view_.Calibration(), img);
        LatLongValue_C lat(ll.lat, LatLongValue_C::KindLatitude, u"%c");
        LatLongValue_C lon(ll.lon, LatLongValue_C::KindLongitude, u"%c");
        return vuFormat(u"Latitude: %s\u00B0 \t Longitude: %s\u00B0", lat.GetText(), lon.GetText());
    }
    // Either uncalibrated or unable to convert: the image pixel, each coordinate padded to four
    // places.
    return vuFormat(u"  X: %4d   Y: %4d", img.x, img.y);
}

void mapLocationText_C::ShowLocationText(mvPoint_S p) {
    std::u16string text = LocationText(p);
    if (text == sent_) return;
    sent_ = std::move(text);
    view_.Env().Panes().Status().SetLocationText(sent_);
}

void mapLocationText_C::ShowLocationTextAfterSwitch(const mvPoint_S* pointer) {
    // Another view wrote the field meanwhile: what this one sent last says nothing of it.
    sent_ = pointer ? LocationText(*pointer) : std::u16string();
    view_.Env().Panes().Status().SetLocationText(sent_);
}
