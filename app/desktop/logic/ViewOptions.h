// The application's three view options: kept in the settings file by DesktopSettings, read and
// toggled by the map views.
#pragma once

struct ViewOptions_S {
    bool showCalibPoint = false;   // calibration points drawn and hit-tested
    bool showExternalPOI = true;   // POIs of other maps drawn on calibrated maps
    bool showPOIInfoTip = true;    // the POI tip opens on selection
    bool operator==(const ViewOptions_S&) const = default;
};
