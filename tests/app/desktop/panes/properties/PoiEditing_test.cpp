// The panes' joint without windows: what Add POI gives the program's dialogs, and what the
// dialog's answer changes in the POI Type pane and on the map view that asked.
#include <gtest/gtest.h>

#include "app/desktop/logic/DocMapView.h"
#include "app/desktop/panes/properties/PoiEditing.h"
#include "tests/app/desktop/panes/propTestProject.h"

namespace {

using namespace ptest;

// A map view that records the POI it is asked to add and the pane refills after it.
struct addingView : DocMapView_V {
    kwnMapRec_S* GetMapRec() const override { return nullptr; }
    void SetMapRec(kwnMapRec_S*) override {}
    void ResetView() override {}
    bool HasImage() const override { return true; }
    bool LoadMapImage(std::u16string_view) override { return true; }
    void CreateGlobalImage() override {}
    void BuildGlobalCalibration() override {}
    int GetCalibPointCount() const override { return 0; }
    int GetZoom() const override { return 100; }
    void SetZoom(int) override {}
    void ZoomIn() override {}
    void ZoomOut() override {}
    void ZoomToFit() override {}
    void ZoomInWrap() override {}
    DocViewPlace_S GetPlace() const override { return {}; }
    void SetPlace(const DocViewPlace_S&) override {}
    void OnUpdate(int) override {}
    bool AddPOI(kwnTypeRec_S* type, std::u16string_view name, pxPoint_S client) override {
        added.push_back({type, std::u16string(name), client});
        return adds;
    }
    void ShowSelObjProperties() override { ++shows; }

    struct add_S {
        kwnTypeRec_S* type;
        std::u16string name;
        pxPoint_S client;
    };
    bool adds = true;
    std::vector<add_S> added;
    int shows = 0;
};

// Add POI answered as a user would: OK with a type and a name, or Cancel.
struct addPoiDialogs : DesktopDialogs_V {
    bool RunAddPOINameDialog(typeTreeEnv_V& env, std::u16string_view paneTypeName, const addPoi_F& add) override {
        ++opened;
        given = &env;
        offered = std::u16string(paneTypeName);
        if (!ok) return false;
        add(type, u"Corner");
        return true;
    }
    bool ok = true;
    kwnTypeRec_S* type = nullptr;
    int opened = 0;
    typeTreeEnv_V* given = nullptr;
    std::u16string offered;
};

class PoiEditingJoint : public propProject {};

TEST_F(PoiEditingJoint, AddPoiOffersThePanesTypeAndAddsTheChosenOneOnTheViewThatAsked) {
    kwnTypeRec_S* cafe = kwnNewType(db(), root, u"Cafe", u"cafe.png");
    ASSERT_TRUE(cafe);
    poiEditing_C editing(env, {});
    typeTreeModel_C tree(editing);
    editing.SetTypeTree(&tree);
    addPoiDialogs dialogs;
    dialogs.type = cafe;
    editing.SetDialogs(&dialogs);
    tree.FillTree(u"Place");
    addingView view;

    ASSERT_TRUE(editing.RunAddPOIDialog(&view, {30, 40}));
    EXPECT_EQ(u"Place", dialogs.offered) << "the POI Type pane's type is preselected";
    EXPECT_EQ(&editing, dialogs.given);
    ASSERT_EQ(1u, view.added.size());
    EXPECT_EQ(cafe, view.added[0].type);
    EXPECT_EQ(u"Corner", view.added[0].name);
    EXPECT_EQ((pxPoint_S{30, 40}), view.added[0].client) << "at the point clicked";
    EXPECT_EQ(cafe, tree.GetSelectedType()) << "the pane follows the chosen type";
    EXPECT_EQ(1, view.shows) << "the new POI's rows show once the dialog is gone";
}

// What does not end in a new POI changes nothing on the view, and says so.
TEST_F(PoiEditingJoint, AddPoiWithoutANewPoiReturnsFalseAndShowsNothing) {
    struct case_S {
        const char* why;
        bool dialogs, ok, viewAdds, hasView;
        int opened, adds;
    };
    const case_S cases[] = {
        {"cancelled", true, false, true, true, 1, 0},
        {"the view refused the POI", true, true, false, true, 1, 1},
        {"no view: no dialog opens", true, true, true, false, 0, 0},
        {"no dialogs given: taken as cancelled", false, true, true, true, 0, 0},
    };
    for (const case_S& c : cases) {
        SCOPED_TRACE(c.why);
        poiEditing_C editing(env, {});
        addPoiDialogs dialogs;
        dialogs.ok = c.ok;
        dialogs.type = root;
        if (c.dialogs) editing.SetDialogs(&dialogs);
        addingView view;
        view.adds = c.viewAdds;
        EXPECT_FALSE(editing.RunAddPOIDialog(c.hasView ? &view : nullptr, {5, 5}));
        EXPECT_EQ(c.opened, dialogs.opened);
        EXPECT_EQ(static_cast<size_t>(c.adds), view.added.size());
        EXPECT_EQ(0, view.shows);
    }
}

}  // namespace
