// A real project opened by the workspace manager in a scratch folder, with the surroundings of
// the Properties pane and the type tree scripted: the document's mark and updates, the prompts,
// the POI tip and list, and the dialogs the cells open.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/desktop/panes/properties/PropStore.h"
#include "app/desktop/panes/typetree/TypeTreeModel.h"
#include "base/project/PrjDocument.h"
#include "base/projectdb/kwnObjMaps.h"
#include "base/projectdb/kwnObjPois.h"
#include "base/projectdb/kwnObjTypes.h"
#include "base/projectdb/kwnObject.h"
#include "base/workspace/PrjWorkspaceMgr.h"
#include "tests/support/prjTestTree.h"
#include "tests/support/scratchWorkspace.h"

namespace ptest {

using prjtest::u16;
using prjtest::u8;

// Records the modified flag and counts UpdateAllViews calls, so a test can check that a commit
// marked the document and announced exactly one update.
struct countingDocument final : PrjDocument_V {
    bool IsModified() const override { return modified; }
    void SetModifiedFlag(bool m) override { modified = m; }
    void UpdateAllViews(int) override { ++updates; }
    void PrjClosed() override {}
    bool modified = false;
    int updates = 0;
};

// Each dialog hook answers from a field the test sets. An empty optional, function or name means
// the user cancelled: the hook returns false and leaves its output arguments untouched.
struct scriptedEnv : typeTreeEnv_V {
    PrjDocument_V* GetDocument() override { return &doc; }
    PrjPrompts_V* GetPrompts() override { return &prompts; }
    PrjWorkspaceMgr_C* GetWorkspace() override { return mgr; }
    std::vector<std::u16string> GetProjectIconNames() override { return icons; }
    void HidePOIInfoTip() override { ++tipHides; }
    // Counts refills; a test can set refill to rebuild the pane's rows the way the window would.
    void ShowSelObjProperties() override {
        ++paneRefills;
        if (refill) refill();
    }
    bool RunChangePoiTypeDialog(kwnTypeRec_S*& type) override {
        if (!chosenType) return false;
        type = *chosenType;
        return true;
    }
    bool RunAttachImageDialog(kwnValueRec_S* value) override { return attach && attach(value); }
    bool RunSimpleTextEditor(std::u16string& text) override {
        if (!editedText) return false;
        text = *editedText;
        return true;
    }
    // Null until SetUp stores the manager.
    kwnPrjDB_S* GetPrjDB() override { return mgr ? mgr->GetPrjDBHandle() : nullptr; }
    DocMapView_V* ShownMapView() override { return shown; }
    propPane_C* GetPropertyPane() override { return &pane; }
    bool RunAddTypeFieldDialog(kwnTypeRec_S*, std::u16string& name, int& code) override {
        if (newField.empty()) return false;
        name = newField;
        code = newFieldCode;
        return true;
    }

    PrjWorkspaceMgr_C* mgr = nullptr;
    DocMapView_V* shown = nullptr;
    countingDocument doc;
    prjtest::scriptPrompts prompts;
    propPane_C pane;
    std::vector<std::u16string> icons;
    int tipHides = 0, paneRefills = 0;
    std::function<void()> refill;
    std::optional<kwnTypeRec_S*> chosenType;
    std::function<bool(kwnValueRec_S*)> attach;
    std::optional<std::u16string> editedText;
    std::u16string newField;
    // Handed back only when newField is non-empty.
    int newFieldCode = 1;
};

// The project "Tour" with a root type "Place", a map "Harbour" and nothing else.
class propProject : public ::testing::Test {
protected:
    // The workspace must be open before CreatePrj, and env.mgr is set only once the project
    // exists.
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(t.Open(mgr, env.prompts));
        PrjErr err = prjErrOk;
        mgr.CreatePrj(u"Tour", err);
        ASSERT_EQ(prjErrOk, err);
        env.mgr = &mgr;
        root = kwnNewType(db(), nullptr, u"Place", u"place.png");
        map = kwnNewMap(db(), u"Harbour", u"Harbour.jpg");
        ASSERT_TRUE(root && map);
    }
    // Closing in TearDown means the project is closed even when a test's assertion fails.
    void TearDown() override { scratchWorkspace_C::Close(mgr); }
    kwnDB_S* db() { return mgr.GetPrjDBHandle()->db.get(); }
    // Every POI goes on Harbour at pixel X 120, Y 80, with zero real coordinates.
    kwnPoiRec_S* Poi(const char16_t* name, kwnTypeRec_S* type) {
        return kwnNewPoi(db(), name, type, map, {120, 80}, {0.0, 0.0});
    }
    // A field of the type and the POI's value of it holding text.
    kwnValueRec_S* Value(kwnPoiRec_S* poi, kwnTypeRec_S* type, const char16_t* field, int code, const char16_t* text) {
        // Returns nullptr when the field cannot be added, so callers need to check only the
        // result.
        kwnFieldDefRec_S* def = kwnAddTypeField(db(), field, type, static_cast<uint8_t>(code));
        return def ? kwnNewValue(db(), poi, def, text) : nullptr;
    }

    scratchWorkspace_C t;
    PrjWorkspaceMgr_C mgr;
    scriptedEnv env;
    kwnTypeRec_S* root = nullptr;
    kwnMapRec_S* map = nullptr;
};

}  // namespace ptest
