// Field types of POI type fields, and the words their values show.
//
// A field definition's fObjType holds one of the codes below; every value is stored as text
// whatever its code. The table lists the fourteen codes in the order of every field-type chooser.
// Codes 13 and 14 are not used: a definition that carries one (or any code outside the table)
// has no row in the Properties pane and writes nothing on a page.
//
// Words, by the string id the programs use for them (both programs hold the same words):
//   9-20, 50, 52   field-type display names (see the table)
//   5000-5005      Rating words for levels 5 down to 1, then "None" (level 0, also Price Rating)
//   5006, 5007     Checkbox words "Yes" and "No" (poiCheckboxWord)
//   5008-5012      Price Rating words for levels 5 down to 1; 5011 "Cheap " keeps its trailing blank
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

enum poiFieldCode_E : uint8_t {
    poiFieldString = 1,
    poiFieldNumber = 2,
    poiFieldCheckbox = 3,
    poiFieldAddress = 4,
    poiFieldTelephone = 5,
    poiFieldTime = 6,
    poiFieldDate = 7,
    poiFieldCurrency = 8,
    poiFieldRating = 9,
    poiFieldURL = 10,
    poiFieldFile = 11,
    poiFieldText = 12,
    poiFieldImage = 15,
    poiFieldPriceRating = 16,
};

// One entry of the field-type table: the code and the string id of its display name.
struct POIFieldType_S {
    int32_t code;    // poiFieldCode_E
    int32_t nameId;  // string id of the display name (POIStringText)
};

// The fourteen field types in chooser order.
std::span<const POIFieldType_S> g_GetPOIFieldTypes();
// True for a code of the table.
bool IsPOIFieldType(int code);
// The display name of a code; empty for a code outside the table.
std::u16string_view POIFieldTypeName(int code);

// The word of a string id listed above; empty for any other id.
std::u16string_view POIStringText(int id);

// String ids of the words.
enum poiWordId_E : int {
    poiWordExcellent = 5000,
    poiWordNone = 5005,
    poiWordYes = 5006,
    poiWordNo = 5007,
    poiWordVeryExpensive = 5008,
};

// A Checkbox value stores "1" checked and "0" not. Any other text (typed in the handheld's
// editor, or from older files) reads as checked unless it is empty: the Properties pane's box,
// its label and the pages of both programs all read it so.
inline bool poiIsChecked(std::u16string_view stored) { return !stored.empty() && stored != u"0"; }
inline const char16_t* poiCheckedText(bool checked) { return checked ? u"1" : u"0"; }
// "Yes" or "No" for a stored Checkbox value, as every place shows it.
std::u16string_view poiCheckboxWord(std::u16string_view stored);

// The field named so, of code 12 (Text), holds a POI's note.
inline constexpr std::u16string_view poiNoteFieldName = u"_Note";
