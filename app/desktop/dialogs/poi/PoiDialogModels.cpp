#include "app/desktop/dialogs/poi/PoiDialogModels.h"

#include "app/desktop/panes/properties/PropValue.h"
#include "app/desktop/panes/typetree/TypeTreeModel.h"
#include "base/project/PrjDocument.h"
#include "base/projectdb/kwnObjTypes.h"
#include "base/projectdb/kwnObject.h"
#include "base/vusys/vuWString.h"
#include "base/workspace/PrjWorkspaceMgr.h"

namespace {

std::u16string textOf(const char16_t* t) { return t ? std::u16string(t) : std::u16string(); }

}  // namespace

int& addPoiModel_C::Counter() {
    static int next = 1;
    return next;
}

addPoiModel_C::addPoiModel_C(typeTreeModel_C& tree) : tree_(tree), number_(Counter()++) {
    proposal_ = proposalFor(tree_.GetSelectedType());
}

std::u16string addPoiModel_C::proposalFor(kwnTypeRec_S* type) const {
    return vuFormat(u"%s_%d", type ? type->fName : nullptr, number_);
}

std::u16string addPoiModel_C::OnTypeSelected(std::u16string_view box) {
    if (box != proposal_) return std::u16string(box);
    proposal_ = proposalFor(tree_.GetSelectedType());
    return proposal_;
}

attachImageFields_S attachImageInit(kwnValueRec_S* value, PrjWorkspaceMgr_C* mgr) {
    attachImageFields_S f;
    if (!value) return f;
    const std::u16string stored = textOf(value->fValue);
    if (!stored.empty() && mgr) f.path = std::u16string(mgr->GetAttachFilePath(stored).Str());
    if (kwnLiveRecDB(value)) f.caption = textOf(kwnGetObjAnnotation(value));
    return f;
}

bool attachImageApply(kwnValueRec_S* value, PrjWorkspaceMgr_C* mgr, std::u16string_view path,
                      std::u16string_view caption, propEnv_V& env) {
    if (!value || !kwnLiveRecDB(value)) return false;
    bool ok = true;
    if (path != attachImageInit(value, mgr).path && mgr) {
        const std::u16string old = textOf(value->fValue);
        if (!old.empty()) mgr->RemoveAttachFile(old);
        std::u16string stored;
        if (!path.empty()) {
            stored = std::u16string(mgr->AddAttachFile(path).Str());
            if (stored.empty()) {
                ok = false;
                if (PrjPrompts_V* p = env.GetPrompts()) p->ShowError(mgr->GetLastErrorText());
            }
        }
        ok = propStoreText(env, value, value->fValue, stored) && ok;
    }
    const std::u16string text(caption);
    if (!kwnSetObjAnnotation(value, text.c_str())) {
        propShowStoreError(env, value, u"The caption could not be stored.");
        ok = false;
    }
    return ok;
}

std::u16string addTypeFieldCheck(std::u16string_view name) {
    return name.empty() || name == addFieldPlaceholder ? std::u16string(addFieldNoNameText) : std::u16string();
}
