/*
 * Turns a POI field's value record into a property-grid value chosen by field type code, each
 * class reading the stored text through Stored and writing through storeText. Text is what the
 * cell shows, Check vets typed input, and Apply stores it and tells the grid what to do next.
 * Classes with a button run a dialog and pass its result back through Apply. storeText skips
 * unchanged text and refreshes after each write.
 */
#include "app/desktop/panes/properties/FieldValues.h"

#include <array>

#include "app/common/logic/FieldDateTime.h"
#include "app/common/logic/FieldValueText.h"
#include "app/common/logic/poipage/POIFieldTypes.h"
#include "app/desktop/panes/properties/RatingChoices.h"
#include "base/project/PrjDocument.h"
#include "base/projectdb/kwnObjTypes.h"
#include "base/projectdb/kwnObject.h"
#include "base/vusys/vuWString.h"
#include "base/workspace/PrjWorkspaceMgr.h"
#include "base/vusys/vuText.h"

// File-dialog filter: bar-separated pairs of a label and its semicolon-separated patterns, with
// upper- and lower-case forms both listed.
const char16_t fieldImageFilter[] =
    u"Image File (BMP;JPEG;GIF;TIFF;PNG)|*.BMP;*.DIB;*.RLE;*.JPG;*.JPEG;*.JPE;*.JFIF;*.GIF;*.TIF;*.TIFF;*.PNG;"
    u"*.bmp;*.dib;*.rle;*.jpg;*.jpeg;*.jpe;*.jfif;*.gif;*.tif;*.tiff;*.png"
    u"|BMP (*.BMP;*.DIB;*.RLE)|*.BMP;*.DIB;*.RLE;*.bmp;*.dib;*.rle"
    u"|JPEG (*.JPG;*.JPEG;*.JPE;*.JFIF)|*.JPG;*.JPEG;*.JPE;*.JFIF;*.jpg;*.jpeg;*.jpe;*.jfif"
    u"|GIF (*.GIF)|*.GIF;*.gif|TIFF (*.TIF;*.TIFF)|*.TIF;*.TIFF;*.tif;*.tiff|PNG (*.PNG)|*.PNG;*.png";

namespace {


// A missing value, definition or POI passes a null argument for that name to the format.
std::u16string helpFor(kwnValueRec_S* value, kwnPoiRec_S* poi) {
    kwnFieldDefRec_S* def = value ? kwnGetValueFieldDef(value) : nullptr;
    return vuFormat(u"Specifies the %s in %s.", def ? def->fName : nullptr, poi ? poi->fName : nullptr);
}

std::u16string nameFor(kwnValueRec_S* value) {
    kwnFieldDefRec_S* def = value ? kwnGetValueFieldDef(value) : nullptr;
    return def ? vuTextOf(def->fName) : std::u16string();
}

// String, Number, Address, Telephone, Currency, URL: the text as typed.
class plainText_C : public POIFieldValueBase_C {
public:
    plainText_C(kwnValueRec_S* v, kwnPoiRec_S* p) : POIFieldValueBase_C(v, p, cellText) {}
    std::u16string Text() const override { return Stored(); }
    propAfter_E Apply(const propInput_S& in, propEnv_V& env) override {
        // storeText refreshes after a write itself, so the grid is not asked to show the value
        // again.
        storeText(in.text, env);
        return afterNothing;
    }
};

// Text: shown with plain line ends, stored with CR LF; edited in the Simple Text Editor.
class multiLine_C : public POIFieldValueBase_C {
public:
    multiLine_C(kwnValueRec_S* v, kwnPoiRec_S* p) : POIFieldValueBase_C(v, p, cellMultiLine) {}
    std::u16string Text() const override { return poiTextToEdited(Stored()); }
    propAfter_E Apply(const propInput_S& in, propEnv_V& env) override {
        // An unchanged text is not stored again, whatever its line ends were.
        if (in.text == Text()) return afterNothing;
        // poiTextToStored turns the edited line ends back into the stored form before the write.
        storeText(poiTextToStored(in.text), env);
        return afterShow;
    }
    bool HasButton() const override { return true; }
    propAfter_E OnButton(propEnv_V& env) override {
        env.HidePOIInfoTip();
        std::u16string text = Text();
        // A cancelled editor stores nothing; the result goes through Apply, so the unchanged-text
        // test and the line-end conversion still hold.
        if (!env.RunSimpleTextEditor(text)) return afterNothing;
        return Apply({text, false, -1}, env);
    }
};

class checkbox_C : public POIFieldValueBase_C {
public:
    checkbox_C(kwnValueRec_S* v, kwnPoiRec_S* p) : POIFieldValueBase_C(v, p, cellCheckbox) {}
    bool Checked() const override { return poiIsChecked(Stored()); }
    std::u16string Text() const override { return std::u16string(poiCheckboxWord(Stored())); }
    propAfter_E Apply(const propInput_S& in, propEnv_V& env) override {
        // Only the checked state counts; any typed text is ignored.
        storeText(poiCheckedText(in.checked), env);
        return afterNothing;
    }
};

// Rating and Price Rating: six choices from the best level down to "None"; the level is
// stored as a digit.
class rating_C : public POIFieldValueBase_C {
public:
    rating_C(kwnValueRec_S* v, kwnPoiRec_S* p, bool price)
        : POIFieldValueBase_C(v, p, cellChoice), price_(price), choices_(ratingChoices(price)) {}
    std::span<const propChoice_S> Choices() const override { return choices_; }
    int Choice() const override { return ratingChoiceOfStored(price_, Stored()); }
    // The label is taken at Choice unchecked, so ratingChoiceOfStored must answer an index within
    // choices_.
    std::u16string Text() const override { return choices_[static_cast<size_t>(Choice())].label; }
    propAfter_E Apply(const propInput_S& in, propEnv_V& env) override {
        // An out-of-range choice stores nothing and has the cell show the stored value again.
        if (in.choice < 0 || in.choice >= static_cast<int>(choices_.size())) return afterShow;
        storeText(ratingStoredOfChoice(in.choice), env);
        return afterNothing;
    }

private:
    bool price_;
    std::vector<propChoice_S> choices_;
};

// Date and Time: read in any accepted form, written in the fixed one; a stored text that does
// not read is shown as it stands and kept until the user changes it.
class dateTime_C : public POIFieldValueBase_C {
public:
    dateTime_C(kwnValueRec_S* v, kwnPoiRec_S* p, bool date) : POIFieldValueBase_C(v, p, date ? cellDate : cellTime), date_(date) {}
    std::u16string Text() const override { return normalised(Stored()); }
    std::u16string Check(const propInput_S& in) const override {
        // Empty text, the shown text or readable text passes with no message; any other text gets
        // an error naming it.
        if (in.text.empty() || in.text == Text() || readable(in.text)) return {};
        return vuFormat(date_ ? u"\"%s\" is not a date. Type it as month/day/year, for example 7/4/2026."
                              : u"\"%s\" is not a time. Type it as hours:minutes, for example 2:05 PM or 14:05.",
                        in.text);
    }
    propAfter_E Apply(const propInput_S& in, propEnv_V& env) override {
        if (in.text == Text()) return afterNothing;
        // Empty input clears the value, and readable input is stored in the fixed form
        // fieldFormatDate or fieldFormatTime writes.
        storeText(in.text.empty() ? std::u16string() : normalised(in.text), env);
        return afterShow;
    }

private:
    bool readable(const std::u16string& t) const {
        return date_ ? fieldParseDate(t).has_value() : fieldParseTime(t).has_value();
    }
    // Text that does not parse comes back unchanged, which is how an unreadable stored value is
    // shown as it stands.
    std::u16string normalised(const std::u16string& t) const {
        if (date_) {
            if (auto d = fieldParseDate(t)) return fieldFormatDate(*d);
        } else if (auto v = fieldParseTime(t)) {
            return fieldFormatTime(*v);
        }
        return t;
    }
    bool date_;
};

// File: the cell shows the attached file's full path; a new path is copied into the project
// and its stored name kept. A copy that fails leaves the value empty and says why.
class file_C : public POIFieldValueBase_C {
public:
    file_C(kwnValueRec_S* v, kwnPoiRec_S* p, PrjWorkspaceMgr_C* mgr) : POIFieldValueBase_C(v, p, cellFile), mgr_(mgr) {}
    std::u16string Text() const override {
        const std::u16string stored = Stored();
        // With nothing stored or no manager, the stored name is shown, as it is when the manager
        // gives no path.
        if (stored.empty() || !mgr_) return stored;
        const vuWString_C path = mgr_->GetAttachFilePath(stored);
        return path.IsEmpty() ? stored : std::u16string(path.Str());
    }
    propAfter_E Apply(const propInput_S& in, propEnv_V& env) override {
        if (!value_ || in.text == Text()) return afterNothing;
        // The manager given at creation comes first, else the environment's workspace; with
        // neither, nothing is stored.
        PrjWorkspaceMgr_C* mgr = mgr_ ? mgr_ : env.GetWorkspace();
        if (!mgr) return afterShow;
        const std::u16string old = Stored();
        // The old attachment goes before the new one is added, so a failed copy leaves the value
        // empty rather than keeping the old file.
        if (!old.empty()) mgr->RemoveAttachFile(old);
        std::u16string stored;
        if (!in.text.empty()) {
            stored = std::u16string(mgr->AddAttachFile(in.text).Str());
            // An empty stored name means the copy failed, and the manager's last error is shown
            // when prompts exist.
            if (stored.empty() && env.GetPrompts()) env.GetPrompts()->ShowError(mgr->GetLastErrorText());
        }
        storeText(stored, env);
        return afterShow;
    }
    bool HasButton() const override { return true; }
    propAfter_E OnButton(propEnv_V& env) override {
        env.HidePOIInfoTip();
        PrjPrompts_V* prompts = env.GetPrompts();
        if (!prompts) return afterNothing;
        PrjPrompts_V::fileChoice_S choice;
        choice.caption = u"Open";
        choice.filter = fieldFileFilter;
        const std::vector<vuWString_C> paths = prompts->ChooseFiles(choice);
        if (paths.empty()) return afterNothing;
        // Only the first chosen path is used.
        return Apply({std::u16string(paths.front().Str()), false, -1}, env);
    }

private:
    PrjWorkspaceMgr_C* mgr_;
};

// Image: the stored picture name; the button opens Attach Image, which stores the picture and
// its caption itself; the pane then shows the POI again.
class image_C : public POIFieldValueBase_C {
public:
    image_C(kwnValueRec_S* v, kwnPoiRec_S* p) : POIFieldValueBase_C(v, p, cellImage) {
        // The name and caption at creation are kept so that a later change by the dialog can be
        // recognised.
        keptName_ = Stored();
        keptCaption_ = value_ && poi_ ? vuTextOf(kwnGetObjAnnotation(value_)) : std::u16string();
    }
    std::u16string Text() const override { return Stored(); }
    bool HasButton() const override { return true; }
    propAfter_E OnButton(propEnv_V& env) override {
        if (!value_) return afterNothing;
        env.HidePOIInfoTip();
        if (!env.RunAttachImageDialog(value_)) return afterNothing;
        const std::u16string name = Stored(), caption = vuTextOf(kwnGetObjAnnotation(value_));
        if (name != keptName_ || caption != keptCaption_) {
            keptName_ = name;
            keptCaption_ = caption;
            // The refresh runs only when the name or caption changed, but the selection's
            // properties are shown again either way.
            propRefreshAfterFieldEdit(env);
        }
        env.ShowSelObjProperties();
        return afterRefill;
    }

private:
    std::u16string keptName_, keptCaption_;
};

}  // namespace

POIFieldValueBase_C::POIFieldValueBase_C(kwnValueRec_S* value, kwnPoiRec_S* poi, propCell_E cell)
    : propValue_V(nameFor(value), helpFor(value, poi), cell), value_(value), poi_(poi) {}

std::u16string POIFieldValueBase_C::Stored() const {
    // Without a value or a POI record, the stored text reads as empty.
    return value_ && poi_ ? vuTextOf(value_->fValue) : std::u16string();
}

bool POIFieldValueBase_C::storeText(const std::u16string& text, propEnv_V& env) {
    // Nothing reaches propStoreText without a value record or when the text equals the stored one.
    if (!value_ || text == vuTextOf(value_->fValue)) return false;
    if (!propStoreText(env, value_, value_->fValue, text)) return false;
    propRefreshAfterFieldEdit(env);
    return true;
}

// Each field type code maps to its class, and only File receives mgr; any other code gives null.
std::unique_ptr<propValue_V> CreateFieldValue(kwnValueRec_S* value, kwnPoiRec_S* poi, int code, PrjWorkspaceMgr_C* mgr) {
    switch (code) {
        case poiFieldString:
        case poiFieldNumber:
        case poiFieldAddress:
        case poiFieldTelephone:
        case poiFieldCurrency:
        case poiFieldURL: return std::make_unique<plainText_C>(value, poi);
        case poiFieldText: return std::make_unique<multiLine_C>(value, poi);
        case poiFieldCheckbox: return std::make_unique<checkbox_C>(value, poi);
        case poiFieldRating: return std::make_unique<rating_C>(value, poi, false);
        case poiFieldPriceRating: return std::make_unique<rating_C>(value, poi, true);
        case poiFieldDate: return std::make_unique<dateTime_C>(value, poi, true);
        case poiFieldTime: return std::make_unique<dateTime_C>(value, poi, false);
        case poiFieldFile: return std::make_unique<file_C>(value, poi, mgr);
        case poiFieldImage: return std::make_unique<image_C>(value, poi);
        default: return nullptr;
    }
}
