// The map view's Details and Take Note buttons driven through the view model, as the window
// wires them: the model asks the host about presses, the buttons send their commands back into
// the view's routing, and every paint shows them exactly while the selected POI is in view.
#include <gtest/gtest.h>

#include "app/handheld/ui/MapButtonBar.h"
#include "tests/app/handheld/tileview/areaMapTestProject.h"

namespace {

// The window's part of the wiring, without a window.
class buttonHost_C : public fakeHost_C {
public:
    MapOverlayButtons_C* buttons = nullptr;
    bool OverlayButtonDown(pxPoint_S at) override { return buttons->OnButtonDown(at.x, at.y); }
    void OverlayButtonUp(pxPoint_S at) override { buttons->OnButtonUp(at.x, at.y); }
};

class MapButtons : public areaMapProject_C {
protected:
    void SetUp() override {
        areaMapProject_C::SetUp();
        host.buttons = &buttons;
        view.SetClientSize(240, 268);
        view.SetProject(&prj_);
        buttons.Layout(240, 268);
    }
    // A paint: the buttons follow the plan.
    void Paint() { buttons.SetVisible(view.PaintPlan().buttons); }

    buttonHost_C host;
    std::vector<int> sent;  // commands the buttons sent, in order
    AreaMapModel_C view{host, dialogs_, loader_, false};
    MapOverlayButtons_C buttons{hhCmdDetails, hhCmdTakeNote, [this](int id) {
                                    sent.push_back(id);
                                    view.Command(id);
                                }};
};

TEST_F(MapButtons, PressAndReleaseByPlace) {
    view.OpenMap(b_);
    kwnPoiRec_S* poi = Poi(b_, 2400, 1200);
    view.ShowPOI(poi);
    Paint();
    ASSERT_TRUE(buttons.Details().IsVisible());
    const std::string page = "page " + std::to_string(poi->id) + " 0";
    const std::string note = "note " + std::to_string(poi->id);
    struct row {
        pxPoint_S down, up;
        std::vector<std::string> calls;
        const char* why;
    };
    const row rows[] = {
        {{215, 245}, {215, 245}, {page}, "Details: its page"},
        {{180, 250}, {203, 265}, {note}, "Take Note: the note dialog"},
        {{215, 245}, {100, 100}, {}, "pressed inside, released outside: nothing"},
        {{215, 245}, {185, 250}, {}, "released over the other button: nothing"},
        {{238, 266}, {238, 266}, {}, "the 2-pixel margin is map, not button"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.why);
        dialogs_.calls.clear();
        view.OnPenDown(r.down);
        const bool onButton = buttons.Bar().GetPressed() != nullptr;
        EXPECT_EQ(onButton ? amPenState_E::ButtonPressed : amPenState_E::TapPending, view.State());
        view.OnPenUp(r.up);
        EXPECT_EQ(r.calls, dialogs_.calls);
        EXPECT_EQ(amPenState_E::Idle, view.State());
        EXPECT_FALSE(buttons.Details().IsPressed() || buttons.Note().IsPressed());
        if (onButton) {
            EXPECT_EQ(poi, view.Selected()) << "a button press keeps the selection";
        }
        view.ShowPOI(poi);
        Paint();
    }
    EXPECT_EQ((std::vector<int>{hhCmdDetails, hhCmdTakeNote}), sent);
}

TEST_F(MapButtons, HiddenWhileTheSelectionIsOutOfView) {
    view.OpenMap(b_);
    Paint();
    EXPECT_FALSE(buttons.Details().IsVisible()) << "no selection";
    view.OnPenDown({215, 245});
    EXPECT_EQ(amPenState_E::TapPending, view.State()) << "a tap on the map, not on a button";
    view.OnPenUp({215, 245});

    kwnPoiRec_S* poi = Poi(b_, 2400, 1200);
    view.ShowPOI(poi);
    Paint();
    EXPECT_TRUE(buttons.Note().IsVisible());
    view.SetCentre({200, 200});  // the POI leaves the view; the selection stays
    Paint();
    EXPECT_EQ(poi, view.Selected());
    EXPECT_FALSE(buttons.Details().IsVisible());
    EXPECT_FALSE(buttons.Note().IsVisible());
    view.OnPenDown({215, 245});
    view.OnPenUp({215, 245});
    EXPECT_TRUE(dialogs_.calls.empty());
    EXPECT_TRUE(sent.empty());
}

}  // namespace
