// The rows of a POI's field values: one class per field type (POIFieldTypes.h), each showing and
// committing the text of one value row (Val) of the POI. A value made without a value record
// never commits; one made without a POI shows an empty cell.
#pragma once

#include <memory>

#include "app/desktop/panes/properties/PropValue.h"

class PrjWorkspaceMgr_C;
struct kwnPoiRec_S;
struct kwnValueRec_S;

class POIFieldValueBase_C : public propValue_V {
public:
    // name: the field's name; help: "Specifies the {field} in {POI}."
    POIFieldValueBase_C(kwnValueRec_S* value, kwnPoiRec_S* poi, propCell_E cell);
    // The stored text; empty without a value or a POI.
    std::u16string Stored() const;

protected:
    // Stores text when it differs from the stored one, then the field tail. False when nothing
    // was stored.
    bool storeText(const std::u16string& text, propEnv_V& env);

    kwnValueRec_S* value_;
    kwnPoiRec_S* poi_;
};

// The row of a value of the field-type code; none for codes without a row (13, 14, unknown).
// mgr: the open project's manager (File values show attached files' paths); none without one.
std::unique_ptr<propValue_V> CreateFieldValue(kwnValueRec_S* value, kwnPoiRec_S* poi, int code,
                                              PrjWorkspaceMgr_C* mgr);

// The file dialog of File values.
inline constexpr char16_t fieldFileFilter[] = u"All Files (*)|*";
// The file dialog of Attach Image: each pattern in both cases (file dialogs match case here).
extern const char16_t fieldImageFilter[];
