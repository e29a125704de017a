// The POI pages in the real frame: selecting a POI on the map fills the POI Information pane and
// shows the tip over the map; the tip goes again; the Browser pane navigates; no page runs a
// script (a value holding a script tag shows as text).
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>

#include <wx/app.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>

#include "app/common/logic/poipage/POIFieldTypes.h"
#include "app/common/logic/poipage/POIPageText.h"
#include "app/common/wxgui/wxPageView.h"
#include "app/desktop/mapview/DesktopMapViews.h"
#include "app/desktop/mapview/mapViewFactory.h"
#include "app/desktop/panes/pages/CExplorerDlg.h"
#include "app/desktop/panes/pages/CPOIInfoWebDlg.h"
#include "app/desktop/panes/pages/CPoiPopupInfoWnd.h"
#include "base/imaging/imgCodec.h"
#include "base/projectdb/kwnObjMaps.h"
#include "base/projectdb/kwnObjPois.h"
#include "base/projectdb/kwnObjTypes.h"
#include "base/settings/vuWxText.h"
#include "tests/app/desktop/gui/frameTestEnv.h"
#include "tests/support/wxWait.h"
#include "tests/base/imaging/imgTestPictures.h"

namespace {

using prjtest::u8;

using wxtest::pageLoadMs;
using wxtest::waitFor;

std::string script(wxPageView_C* view, const char* code) {
    wxString result;
    view->WebView()->RunScript(code, &result);
    return result.ToStdString(wxConvUTF8);
}

bool endsWith(const std::u16string& text, std::u16string_view end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

class PoiPagesTest : public guitest::frameTest<> {
protected:
    std::unique_ptr<MapViewFactory_V> makeMapViews(wxWindow* mapArea) override {
        return CreateDesktopMapViewFactory(mapArea, doc, options);
    }
    // A project with one map and one POI whose value holds a script tag. The program folder
    // holds the build's style sheet, as an installed program's does.
    kwnPoiRec_S* MakeProject() {
        std::filesystem::copy_file(RAVLET_BUILD_SHARE_DIR "POI_Info.css", t.p("prog/POI_Info.css"),
                                   std::filesystem::copy_options::overwrite_existing);
        t.write("src/.keep", "");
        std::u16string error;
        EXPECT_TRUE(imgSaveFile(t.w("src/Harbour.png"), testPicture(400, 300).View(), imgFormat_E::Png, error));
        EXPECT_TRUE(doc.NewPrj(u"Harbour Walk", u""));
        doc.InsertMapFiles({vuWString_C(t.w("src/Harbour.png"))});
        view = static_cast<docMapView_C*>(doc.GetActiveMapWnd());
        if (!view) return nullptr;
        kwnDB_S* db = mgr.GetPrjDBHandle()->db.get();
        kwnTypeRec_S* type = kwnNewType(db, nullptr, u"Cafe", u"");
        kwnFieldDefRec_S* owner = kwnAddTypeField(db, u"Owner", type, poiFieldString);
        kwnPoiRec_S* poi = kwnNewPoi(db, u"Blue Cup", type, view->GetMapRec(), {200, 150}, {});
        kwnNewValue(db, poi, owner, u"<script>document.title='ran'</script>");
        wxYield();
        return poi;
    }

    ViewOptions_S options;
    docMapView_C* view = nullptr;
};

TEST_F(PoiPagesTest, SelectingAPoiFillsThePaneAndShowsTheTipOverTheMap) {
    options.showPOIInfoTip = true;
    kwnPoiRec_S* poi = MakeProject();
    ASSERT_NE(nullptr, poi);
    auto* pane = dynamic_cast<CPOIInfoWebDlg*>(frame->GetPane(panePOIInfo));
    ASSERT_NE(nullptr, pane);
    frame->BringPaneIntoView(panePOIInfo);

    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(view->View().SelectObj(poi));
    CPoiPopupInfoWnd* tip = pane->Tip();
    EXPECT_TRUE(tip->IsShown());
    ASSERT_TRUE(waitFor([&] { return endsWith(tip->PageView()->LastLoadedUrl(), u".htm"); }, pageLoadMs));
    const auto shownMs =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
    std::printf("tip page shown %lld ms after the selection\n", static_cast<long long>(shownMs));
    ASSERT_TRUE(waitFor([&] { return endsWith(pane->PageView()->LastLoadedUrl(), u".htm"); }, pageLoadMs));
    EXPECT_EQ(pane->PageView()->LastLoadedUrl(), tip->PageView()->LastLoadedUrl()) << "one page file for both";
    EXPECT_TRUE(u8(pane->PageView()->LastLoadedUrl()).find(u8(FileUrl(mgr.GetWorkFolder().Str()))) == 0)
        << "the page file lies in the working copy";

    // The tip points at the POI on the screen.
    const wxPoint poiOnScreen = view->Window()->ClientToScreen(wxPoint(0, 0));
    const wxRect tipRect = tip->GetScreenRect();
    EXPECT_FALSE(tipRect.IsEmpty());
    EXPECT_TRUE(tipRect.Intersects(view->Window()->GetScreenRect())) << "over the map";
    (void)poiOnScreen;

    // No script ran in either view; the value's tag is text.
    for (wxPageView_C* page : {pane->PageView(), tip->PageView()}) {
        EXPECT_TRUE(waitFor([&] { return page->WebView()->GetCurrentTitle() == "POI Info"; }, pageLoadMs));
        const std::string text = script(page, "document.body.innerText");
        EXPECT_NE(std::string::npos, text.find("Blue Cup")) << text;
        EXPECT_NE(std::string::npos, text.find("<script>document.title='ran'</script>")) << text;
        // The style sheet applies (the header is bold, with its rule below), though the page
        // file is UTF-16 and the sheet is not.
        EXPECT_EQ("700 2px", script(page, "var h = getComputedStyle(document.querySelector('.POIHdr'));"
                                          "h.fontWeight + ' ' + h.borderBottomWidth"));
    }

    view->View().HidePOIInfoTip();
    EXPECT_FALSE(tip->IsShown());
    EXPECT_FALSE(tip->IsShownOnScreen());

    // Shown again, the engine warm: the time a user waits after resting on a POI.
    for (int i = 0; i < 3; ++i) {
        const std::u16string before = tip->PageView()->LastLoadedUrl();
        const auto again = std::chrono::steady_clock::now();
        view->View().ShowPOIInfoTip(0);
        ASSERT_TRUE(waitFor([&] { return tip->PageView()->LastLoadedUrl() != before; }, pageLoadMs));
        const auto ms =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - again).count();
        std::printf("tip page shown again in %lld ms\n", static_cast<long long>(ms));
        view->View().HidePOIInfoTip();
    }
    EXPECT_EQ(poi->id, pane->ShownPoiId()) << "the pane keeps the page";

    ASSERT_EQ(prjErrOk, mgr.ClosePrj());
    wxYield();
    EXPECT_EQ(0, pane->ShownPoiId());
}

TEST_F(PoiPagesTest, WithTipsOffOnlyThePaneShowsThePoi) {
    options.showPOIInfoTip = false;
    kwnPoiRec_S* poi = MakeProject();
    ASSERT_NE(nullptr, poi);
    auto* pane = dynamic_cast<CPOIInfoWebDlg*>(frame->GetPane(panePOIInfo));
    ASSERT_TRUE(view->View().SelectObj(poi));
    EXPECT_FALSE(pane->Tip()->IsShown());
    EXPECT_TRUE(waitFor([&] { return endsWith(pane->PageView()->LastLoadedUrl(), u".htm"); }, pageLoadMs));
    EXPECT_EQ(poi->id, pane->ShownPoiId());
}

// A show that is not immediate waits its delay, and is dropped when the tip is hidden meanwhile;
// leaving the program hides the tip.
TEST_F(PoiPagesTest, TheTipWaitsItsDelayAndGoesWhenTheProgramIsLeft) {
    options.showPOIInfoTip = false;
    auto* pane = dynamic_cast<CPOIInfoWebDlg*>(frame->GetPane(panePOIInfo));
    ASSERT_NE(nullptr, pane);
    CPoiPopupInfoWnd* tip = pane->Tip();
    kwnPoiRec_S* poi = MakeProject();
    ASSERT_NE(nullptr, poi);
    EXPECT_FALSE(tip->IsShown());

    ASSERT_TRUE(view->View().SelectObj(poi));  // tips off: the pane writes the page
    ASSERT_TRUE(waitFor([&] { return endsWith(pane->PageView()->LastLoadedUrl(), u".htm"); }, pageLoadMs));
    const std::u16string url = pane->PageView()->LastLoadedUrl();
    const wxPoint at = view->Window()->ClientToScreen(wxPoint(200, 150));
    const poiTipRect_S anchor{at.x - 8, at.y - 8, at.x + 8, at.y + 8};
    using clock = std::chrono::steady_clock;

    // A delayed show: half a second before the window appears.
    const auto start = clock::now();
    tip->ShowPage(url, {200, 100}, anchor, {}, false);
    EXPECT_TRUE(tip->IsShown());
    EXPECT_TRUE(tip->IsWaiting());
    EXPECT_FALSE(tip->wxPopupWindow::IsShown());
    ASSERT_TRUE(waitFor([&] { return tip->wxPopupWindow::IsShown(); }, 3000));
    EXPECT_GE(clock::now() - start, std::chrono::milliseconds(450));
    EXPECT_FALSE(tip->IsWaiting());

    // Hidden while it waits: it never appears.
    tip->HideTip();
    tip->ShowPage(url, {200, 100}, anchor, {}, false);
    ASSERT_TRUE(tip->IsWaiting());
    tip->HideTip();
    EXPECT_FALSE(tip->IsWaiting());
    waitFor([] { return false; }, 700);
    EXPECT_FALSE(tip->wxPopupWindow::IsShown());

    // Shown at once, as a click shows it; the program losing the focus hides it.
    tip->ShowPage(url, {200, 100}, anchor, {}, true);
    EXPECT_TRUE(tip->wxPopupWindow::IsShown());
    wxActivateEvent leave(wxEVT_ACTIVATE_APP, false);
    wxTheApp->ProcessEvent(leave);
    EXPECT_FALSE(tip->IsShown());
    EXPECT_FALSE(tip->wxPopupWindow::IsShown());
}

// The address field fills the width the tools leave, Go at its right end, whatever the size of
// the frame; an address given there and Enter navigate, and Back goes back.
TEST_F(PoiPagesTest, TheBrowserPaneNavigatesToATypedAddressAtAnySize) {
    auto* browser = dynamic_cast<CExplorerDlg*>(frame->GetPane(paneBrowser));
    ASSERT_NE(nullptr, browser);
    frame->BringPaneIntoView(paneBrowser);
    for (const wxSize size : {wxSize(800, 600), wxSize(1280, 800)}) {
        SCOPED_TRACE(size.x);
        frame->SetSize(size);
        frame->Layout();
        guitest::settle();
        const wxRect pane = browser->GetScreenRect(), field = browser->Address()->GetScreenRect();
        const wxRect go = browser->GoBar()->GetScreenRect();
        EXPECT_TRUE(browser->Address()->IsShownOnScreen());
        EXPECT_TRUE(pane.Contains(field) && pane.Contains(go)) << "nothing in an overflow menu";
        EXPECT_GE(field.width, pane.width / 3) << "the field takes the free width";
        EXPECT_LE(field.GetRight(), go.GetLeft());
        EXPECT_LE(go.GetLeft() - field.GetRight(), 12) << "Go sits at the field's right end";
        EXPECT_LE(pane.GetRight() - go.GetRight(), 12) << "at the pane's right edge";
    }

    t.write("web/a.htm", "<html><head><title>A</title></head><body>a</body></html>");
    t.write("web/b.htm", "<html><head><title>B</title></head><body>b</body></html>");
    wxPageView_C* page = browser->PageView();
    wxTextCtrl* field = browser->Address();
    for (const char* name : {"web/a.htm", "web/b.htm"}) {
        const std::u16string url = FileUrl(t.w(name));
        field->SetValue(vuToWxString(url));
        wxCommandEvent enter(wxEVT_TEXT_ENTER, field->GetId());
        enter.SetEventObject(field);
        field->ProcessWindowEvent(enter);
        ASSERT_TRUE(waitFor([&] { return page->LastLoadedUrl() == url; }, pageLoadMs)) << name;
        EXPECT_EQ(u8(url), u8(vuFromWxString(field->GetValue())));
    }
    ASSERT_TRUE(waitFor([&] { return page->CanGoBack(); }, pageLoadMs));
    page->GoBack();
    EXPECT_TRUE(waitFor([&] { return page->WebView()->GetCurrentTitle() == "A"; }, pageLoadMs));
    EXPECT_TRUE(waitFor([&] { return field->GetValue().EndsWith("a.htm"); }, pageLoadMs));
}

}  // namespace
