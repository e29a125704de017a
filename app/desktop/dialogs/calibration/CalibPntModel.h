// The rules of the Calibration Point dialog, the Reference Points list and the five property
// rows of a calibration point, without windows.
//
//   1. Each Calibration Point dialog opened proposes the next name of the run: CalibPoint_1,
//      CalibPoint_2, ... whether or not the earlier ones were confirmed.
//   2. OK needs both coordinate texts: an empty one gives the "cannot be empty" message; a text
//      that is not a longitude (or latitude) gives the "format is wrong" message. Nothing is
//      ever applied as 0 degrees for a text that does not read as a coordinate.
//   3. The Reference Points list holds every live POI and calibration point of the project, in
//      the search's order (POIs, then calibration points), with its map's name and its
//      coordinates as degree texts, which rule 2 reads back.
//   4. A property row applies a changed value: the record is written, the view's calibration
//      table follows (the point removed at its old pixel and added at the new one), the
//      document is marked modified and its views updated, and the map's POI positions are
//      computed again, as one change of the store. A text that is not a coordinate (or, for X
//      and Y, not a decimal integer) is refused with a message and changes nothing; so is a
//      change the store cannot write, with the store's text.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/desktop/panes/properties/objPropertyStore.h"

class mainMapView_C;
class propValue_V;
struct kwnCalibPntRec_S;
struct kwnPrjDB_S;
struct kwnRec_S;

inline constexpr char16_t kCalibEmptyText[] = u"Latitude and Longitude values cannot be empty.";
inline constexpr char16_t kCalibFormatText[] =
    u"Latitude or Longitude format is wrong or out of range.\n Please input correct format.";
inline constexpr char16_t kCalibNoRefText[] = u"Please select one reference point.";

// Rule 1: the name for the next dialog (counts on).
std::u16string NextCalibPntName();

// Rule 2.
struct calibPntInput_S {
    double longitude = 0.0;  // degrees, east positive; set only when the check passed
    double latitude = 0.0;   // degrees, north positive
};
// Empty when the texts are good (input filled), else the message to show.
std::u16string CheckCalibInput(std::u16string_view longitudeText, std::u16string_view latitudeText,
                               calibPntInput_S& input);

// Rule 3.
struct calibRefRow_S {
    kwnRec_S* rec = nullptr;
    std::u16string mapName, name, latitude, longitude;
};
std::vector<calibRefRow_S> CalibRefRows(kwnPrjDB_S* prj);
// The coordinates of a row's record.
calibPntInput_S CalibRefCoordinates(kwnRec_S* rec);

// Rule 4: the rows' names, descriptions and texts, for the kinds propCalibName ... propCalibLocY.
struct calibValueDef_S {
    const char16_t* name;
    const char16_t* description;
};
calibValueDef_S CalibPntValueDef(objPropKind_E kind);
std::u16string CalibPntValueText(objPropKind_E kind, kwnCalibPntRec_S* point);
// Empty when the text may be applied to the row of that kind, else the message that refuses it.
std::u16string CheckCalibPntValue(objPropKind_E kind, std::u16string_view text);
// Applies the text; empty when applied (or nothing changed), else the message to show.
std::u16string ApplyCalibPntValue(mainMapView_C& view, objPropKind_E kind, kwnCalibPntRec_S* point,
                                  std::u16string_view text);

// The Properties pane's row of a calibration point's value (kinds propCalibName ...
// propCalibLocY, made for a view); none for other kinds or without a view.
std::unique_ptr<propValue_V> CreateCalibPntValue(const objProp_S& prop);
