// The rules of the POI dialogs without their windows: Add POI (the proposed name and its
// number), Attach Image (what the fields show and what OK stores), Add New Type Field (the name
// check and the field-type list) and the Simple Text Editor (what OK hands back).
#pragma once

#include <string>
#include <string_view>

class PrjWorkspaceMgr_C;
class propEnv_V;
class typeTreeModel_C;
struct kwnTypeRec_S;
struct kwnValueRec_S;

// Add POI: the name box proposes the selected type's name with the dialog's number, and follows
// the type while it still holds the last proposal; a name the user typed stays. The numbers
// count the dialogs opened in this run, cancelled ones too.
class addPoiModel_C {
public:
    // Takes the next number; the tree is the dialog's own, already filled.
    explicit addPoiModel_C(typeTreeModel_C& tree);
    int GetNumber() const { return number_; }
    // The name box after the tree's selection changed (or it got the focus), given what the
    // box holds now.
    std::u16string OnTypeSelected(std::u16string_view box);
    const std::u16string& GetProposal() const { return proposal_; }
    // The next dialog's number (tests start each run at 1).
    static int& Counter();

private:
    std::u16string proposalFor(kwnTypeRec_S* type) const;
    typeTreeModel_C& tree_;
    int number_;
    std::u16string proposal_;
};

// Attach Image for one Image value.
struct attachImageFields_S {
    std::u16string path;     // the stored picture's full path; empty when none
    std::u16string caption;  // the value's annotation; empty when none
};
attachImageFields_S attachImageInit(kwnValueRec_S* value, PrjWorkspaceMgr_C* mgr);
// OK: a path other than the stored picture's is copied into the project (the old picture is
// released; a copy that fails leaves the value without a picture and says why), and the caption
// becomes the annotation in every case. False when something could not be stored.
bool attachImageApply(kwnValueRec_S* value, PrjWorkspaceMgr_C* mgr, std::u16string_view path,
                      std::u16string_view caption, propEnv_V& env);

// Add New Type Field.
inline constexpr char16_t addFieldPlaceholder[] = u"<Enter Name>";
inline constexpr char16_t addFieldNoNameText[] = u"You must give a name.";
// Empty when the name may be used; else the message. A name that a field of the type or of one
// of its ancestors already has is refused: a POI of the type would hold two fields of one name.
std::u16string addTypeFieldCheck(std::u16string_view name, kwnTypeRec_S* type = nullptr);

// Simple Text Editor: OK hands back the box's text when it was edited, else the text given in.
inline std::u16string simpleTextResult(const std::u16string& given, const std::u16string& box, bool modified) {
    return modified ? box : given;
}

// The Simple Text Editor's Undo (the box of the toolkit keeps no undo of its own): the text before
// the last edit. A run of typing at one place is one edit; Undo after Undo puts the edit back, as
// a classic edit box does.
class simpleTextUndo_C {
public:
    explicit simpleTextUndo_C(std::u16string text) : now_(std::move(text)) {}
    // The box's text after each change the user made.
    void OnEdited(const std::u16string& text);
    bool CanUndo() const { return canUndo_; }
    // The text the box shows next.
    const std::u16string& Undo();

private:
    std::u16string now_, before_;
    bool canUndo_ = false;
    bool typing_ = false;  // the last edit inserted text only, ending at typedEnd_
    size_t typedEnd_ = 0;
};
