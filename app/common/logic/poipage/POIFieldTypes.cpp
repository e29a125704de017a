/*
 * Keeps two lookup tables: the fourteen field types in chooser order, each with the string id of
 * its display name, and the words by string id. Every lookup is a linear scan. POIFieldTypeName
 * goes through both tables, so each nameId in fieldTypes needs a matching row in words.
 */
#include "app/common/logic/poipage/POIFieldTypes.h"

#include <algorithm>
#include <array>
#include <iterator>

namespace {

// g_GetPOIFieldTypes hands out this order as it stands. A nameId with no row in words makes
// POIFieldTypeName return an empty name.
constexpr std::array<POIFieldType_S, 14> fieldTypes{{
    {poiFieldString, 19},
    {poiFieldText, 20},
    {poiFieldCheckbox, 17},
    {poiFieldRating, 11},
    {poiFieldAddress, 9},
    {poiFieldTelephone, 10},
    {poiFieldURL, 15},
    {poiFieldFile, 16},
    {poiFieldImage, 52},
    {poiFieldDate, 13},
    {poiFieldTime, 12},
    {poiFieldNumber, 18},
    {poiFieldCurrency, 14},
    {poiFieldPriceRating, 50},
}};

struct word_S {
    int id;
    std::u16string_view text;
};

// Lookups scan the whole array, so the ascending order is not relied on. With duplicate ids, the
// first row wins.
constexpr word_S words[] = {
    {9, u"Address"},
    {10, u"Telephone"},
    {11, u"Rating"},
    {12, u"Time"},
    {13, u"Date"},
    {14, u"Currency"},
    {15, u"URL"},
    {16, u"File"},
    {17, u"Checkbox"},
    {18, u"Number"},
    {19, u"String"},
    {20, u"Text"},
    {50, u"Price Rating"},
    {52, u"Image"},
    {5000, u"Excellent"},
    {5001, u"Very Good"},
    {5002, u"Good"},
    {5003, u"Fair"},
    {5004, u"Poor"},
    {5005, u"None"},
    {5006, u"Yes"},
    {5007, u"No"},
    {5008, u"Very Expensive"},
    {5009, u"Expensive"},
    {5010, u"Moderate"},
    {5011, u"Cheap "},
    {5012, u"Very Cheap"},
};

}  // namespace

std::span<const POIFieldType_S> g_GetPOIFieldTypes() { return fieldTypes; }

bool IsPOIFieldType(int code) {
    return std::any_of(fieldTypes.begin(), fieldTypes.end(), [code](const POIFieldType_S& t) { return t.code == code; });
}

std::u16string_view POIFieldTypeName(int code) {
    for (const POIFieldType_S& t : fieldTypes) {
        // Two steps, code to name id to word. For example, poiFieldImage gives 52, which gives
        // "Image".
        if (t.code == code) return POIStringText(t.nameId);
    }
    return {};
}

std::u16string_view POIStringText(int id) {
    for (const word_S& w : words) {
        if (w.id == id) return w.text;
    }
    return {};
}

std::u16string_view poiCheckboxWord(std::u16string_view stored) {
    // A stored "0" or empty text gives poiWordNo ("No"). Any other text, "1" or "x", gives "Yes".
    return POIStringText(poiIsChecked(stored) ? poiWordYes : poiWordNo);
}
