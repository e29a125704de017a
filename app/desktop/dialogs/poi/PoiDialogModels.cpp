/*
 * Holds the windowless logic behind the POI dialogs: the Add POI name proposal, loading and
 * storing for Attach Image, the new field name check, and the Simple Text Editor's undo.
 * addPoiModel_C takes a run-wide number when it is constructed. It recomputes its proposal from
 * the tree's selected type only while the box still shows the last proposal. attachImageApply
 * calls attachImageInit again to tell whether the path changed, and it stores the caption as the
 * annotation afterwards in either case.
 */
#include "app/desktop/dialogs/poi/PoiDialogModels.h"

#include <algorithm>

#include "app/common/logic/FieldValueText.h"
#include "app/desktop/panes/properties/PropValue.h"
#include "app/desktop/panes/typetree/TypeTreeModel.h"
#include "base/project/PrjDocument.h"
#include "base/projectdb/kwnObjTypes.h"
#include "base/projectdb/kwnObject.h"
#include "base/vusys/vuWString.h"
#include "base/workspace/PrjWorkspaceMgr.h"
#include "base/vusys/vuText.h"

int& addPoiModel_C::Counter() {
    // One counter for all addPoiModel_C objects. Only tests that write through the returned
    // reference reset it.
    static int next = 1;
    return next;
}

// Counter()++ takes the current number and advances it: the first dialog gets 1 and the next gets
// 2. Cancelled dialogs use up numbers too, since the number is taken here.
addPoiModel_C::addPoiModel_C(typeTreeModel_C& tree) : tree_(tree), number_(Counter()++) {
    proposal_ = proposalFor(tree_.GetSelectedType());
}

std::u16string addPoiModel_C::proposalFor(kwnTypeRec_S* type) const {
    return vuFormat(u"%s_%d", type ? type->fName : nullptr, number_);
}

std::u16string addPoiModel_C::OnTypeSelected(std::u16string_view box) {
    // The box holds the user's own text, so it is returned unchanged and the proposal is not
    // updated. With proposal "Tree_3" still in the box, picking type Rock gives "Rock_3".
    if (box != proposal_) return std::u16string(box);
    proposal_ = proposalFor(tree_.GetSelectedType());
    return proposal_;
}

attachImageFields_S attachImageInit(kwnValueRec_S* value, PrjWorkspaceMgr_C* mgr) {
    attachImageFields_S f;
    if (!value) return f;
    const std::u16string stored = vuTextOf(value->fValue);
    // The stored name is turned into a full path by the manager; without a manager the path stays
    // empty.
    if (!stored.empty() && mgr) f.path = std::u16string(mgr->GetAttachFilePath(stored).Str());
    if (kwnLiveRecDB(value)) f.caption = poiTextToEdited(vuTextOf(kwnGetObjAnnotation(value)));
    return f;
}

bool attachImageApply(kwnValueRec_S* value, PrjWorkspaceMgr_C* mgr, std::u16string_view path,
                      std::u16string_view caption, propEnv_V& env) {
    if (!value || !kwnLiveRecDB(value)) return false;
    bool ok = true;
    // Compared with a freshly computed path, so an unchanged path touches no file. Without a
    // manager the picture is left as it is.
    if (path != attachImageInit(value, mgr).path && mgr) {
        const std::u16string old = vuTextOf(value->fValue);
        // The old file is released before the copy, so a copy that fails leaves no picture, and an
        // empty name is then stored.
        if (!old.empty()) mgr->RemoveAttachFile(old);
        std::u16string stored;
        if (!path.empty()) {
            stored = std::u16string(mgr->AddAttachFile(path).Str());
            if (stored.empty()) {
                ok = false;
                if (PrjPrompts_V* p = env.GetPrompts()) p->ShowError(mgr->GetLastErrorText());
            }
        }
        // propStoreText is called first, so the value is stored even after a failed copy.
        ok = propStoreText(env, value, value->fValue, stored) && ok;
    }
    // Stored with CR LF line ends, as every multi-line text value is.
    const std::u16string text = poiTextToStored(caption);
    if (!kwnSetObjAnnotation(value, text.c_str())) {
        propShowStoreError(env, value, u"The caption could not be stored.");
        ok = false;
    }
    return ok;
}

std::u16string addTypeFieldCheck(std::u16string_view name, kwnTypeRec_S* type) {
    if (name.empty() || name == addFieldPlaceholder) return std::u16string(addFieldNoNameText);
    // A project from elsewhere may hold a parent cycle: the walk stops at a type met before.
    kwnVisited_C seen;
    // Field names are compared exactly. The first match is reported with the name of the type that
    // owns the field, which may be an ancestor.
    for (kwnTypeRec_S* t = type; t && seen.Visit(t->id); t = kwnGetParentType(t)) {
        kwnObjList_S fields;
        kwnGetTypeFields(t, &fields);
        for (kwnFieldDefRec_S* f : kwnListRecs<kwnFieldDefRec_S>(fields)) {
            if (f->fName && name == f->fName)
                return vuFormat(u"The type \"%s\" already has a field named \"%s\". Choose another name.",
                                t->fName, f->fName);
        }
    }
    return {};
}

// The common prefix and suffix of the old and new text isolate the edit. With now "abc" and text
// "abXc": prefix 2, suffix 1, removed 0, inserted 1, typedEnd 3. Typing "Y" next gives "abXYc"
// with prefix 3 equal to typedEnd, so the edit continues and before_ stays "abc".
void simpleTextUndo_C::OnEdited(const std::u16string& text) {
    if (text == now_) return;
    const size_t shorter = std::min(text.size(), now_.size());
    size_t prefix = 0;
    while (prefix < shorter && text[prefix] == now_[prefix]) ++prefix;
    size_t suffix = 0;
    while (suffix < shorter - prefix && text[text.size() - 1 - suffix] == now_[now_.size() - 1 - suffix]) ++suffix;
    const size_t removed = now_.size() - prefix - suffix, inserted = text.size() - prefix - suffix;
    const bool continues = canUndo_ && typing_ && removed == 0 && prefix == typedEnd_;
    if (!continues) before_ = now_;
    typing_ = removed == 0 && inserted > 0;
    typedEnd_ = prefix + inserted;
    now_ = text;
    canUndo_ = true;
}

const std::u16string& simpleTextUndo_C::Undo() {
    // The swap makes a second Undo restore the edit. Clearing typing_ makes the next edit start a
    // new undo step.
    if (canUndo_) std::swap(now_, before_);
    typing_ = false;
    return now_;
}
