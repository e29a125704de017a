// The desktop program's map views plugged into the main frame: a project opened through the
// document shows its map in a real map view window in the frame's map area.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/slider.h>
#include <wx/toolbar.h>
#include <wx/uiaction.h>

#include "app/desktop/mapview/DesktopMapViews.h"
#include "app/desktop/mapview/MapPrintout.h"
#include "app/desktop/mapview/mapRaster.h"
#include "app/desktop/gui/StatusBar.h"
#include "app/desktop/mapview/mapViewFactory.h"
#include "app/desktop/panes/overview/OverviewWnd.h"
#include "app/desktop/panes/projecttree/CPrjTreeCtrlDlg.h"
#include "base/imaging/imgCodec.h"
#include "base/projectdb/kwnRecords.h"
#include "base/tiles/TilePyramid.h"
#include "base/settings/vuWxText.h"
#include "tests/app/desktop/gui/frameTestEnv.h"
#include "tests/base/imaging/imgTestPictures.h"
#include "tests/support/wxEvents.h"
#include "tests/support/wxWait.h"

namespace {

using prjtest::u8;

class MapViewHookupTest : public guitest::frameTest<> {
protected:
    std::unique_ptr<MapViewFactory_V> makeMapViews(wxWindow* mapArea) override {
        return CreateDesktopMapViewFactory(mapArea, doc, options);
    }
    // A new saved project "Harbour Walk" with one map picture. Call under ASSERT_NO_FATAL_FAILURE.
    void savedHarbourWalk() {
        t.write("src/.keep", "");
        std::u16string error;
        ASSERT_TRUE(imgSaveFile(t.w("src/Harbour.png"), testPicture(80, 60).View(), imgFormat_E::Png, error))
            << u8(error);
        ASSERT_TRUE(doc.NewPrj(u"Harbour Walk", u""));
        doc.InsertMapFiles({vuWString_C(t.w("src/Harbour.png"))});
        ASSERT_TRUE(doc.SavePrj());
    }

    ViewOptions_S options;
};

TEST_F(MapViewHookupTest, AnOpenedProjectShowsItsMapInAMapViewWindow) {
    // A saved project with one map picture, closed and opened again through the document.
    ASSERT_NO_FATAL_FAILURE(savedHarbourWalk());
    ASSERT_EQ(prjErrOk, mgr.ClosePrj());
    ASSERT_TRUE(doc.OpenPrj(u"Harbour Walk"));
    wxYield();

    kwnMapRec_S* map = nullptr;
    for (DocMapView_V* v : doc.GetMapViews())
        if (v->GetMapRec() && !v->GetMapRec()->fMapGlobal) map = v->GetMapRec();
    ASSERT_NE(nullptr, map) << "the document keeps a view for the map";
    auto* view = static_cast<docMapView_C*>(doc.FindMapView(map));
    ASSERT_NE(nullptr, view);
    EXPECT_EQ(view, doc.GetActiveMapWnd());
    CMainAreaMapWnd* window = view->Window();
    EXPECT_EQ(frame->GetMainArea(), window->GetParent());
    EXPECT_TRUE(window->IsShown());
    EXPECT_GT(window->GetClientSize().x, 0) << "the shown view fills the map area";
    EXPECT_EQ(map, view->View().GetMapRec());
    EXPECT_TRUE(view->HasImage()) << "the map's picture came from the project's map folder";
}

// A map whose picture has gone from the project says which picture it cannot open.
TEST_F(MapViewHookupTest, AMapWhosePictureIsGoneNamesThePicture) {
    ASSERT_NO_FATAL_FAILURE(savedHarbourWalk());
    ASSERT_TRUE(doc.GetActiveMapWnd() && doc.GetActiveMapWnd()->GetMapRec()->fFile);
    const std::string file = u8(doc.GetActiveMapWnd()->GetMapRec()->fFile);  // the project's copy
    const std::string picture = u8(std::u16string(mgr.GetSourceImageFolder().Str())) + file;
    ASSERT_EQ(prjErrOk, mgr.ClosePrj());
    ASSERT_TRUE(std::filesystem::remove(picture)) << picture;
    prompts.log.clear();
    ASSERT_TRUE(doc.OpenPrj(u"Harbour Walk"));
    wxYield();
    ASSERT_EQ(1u, prompts.log.size());
    const PrjScriptedPrompts_C::asked_S& box = prompts.log[0];
    EXPECT_EQ("Can't open image - " + file + "!", u8(box.text.Str()));
    EXPECT_EQ(u"Open Image Error", std::u16string(box.caption.Str()));
    EXPECT_EQ(PrjPrompts_V::iconWarning, box.icon) << "the exclamation mark";
}

// The handheld's project folder copied over the desktop's one: the map's picture is gone, its
// tiles are there. The project opens with the picture rebuilt from them, pixel for pixel as the
// import makes it, and a message says so.
TEST_F(MapViewHookupTest, AMapWhosePictureIsGoneButWhoseTilesAreThereShowsItRebuilt) {
    ASSERT_NO_FATAL_FAILURE(savedHarbourWalk());
    const std::string file = u8(doc.GetActiveMapWnd()->GetMapRec()->fFile);
    const std::string folder = u8(std::u16string(mgr.GetSourcePrjFolder().Str()));
    ASSERT_EQ(prjErrOk, mgr.ClosePrj());
    std::u16string error;
    ASSERT_TRUE(ExportTilePyramid(prjtest::u16(folder), {}, error)) << u8(error);
    std::filesystem::copy(folder, t.p("imported"), std::filesystem::copy_options::recursive);
    ASSERT_TRUE(RebuildImagesFromTiles(t.w("imported"), {}, error)) << u8(error);
    imgImage_C imported;
    ASSERT_TRUE(imgLoadFile(t.w("imported/image/" + file), imported, error)) << u8(error);
    ASSERT_TRUE(std::filesystem::remove(folder + "image/" + file));
    prompts.shown.clear();
    prompts.errors.clear();

    ASSERT_TRUE(doc.OpenPrj(u"Harbour Walk"));
    auto* view = static_cast<docMapView_C*>(doc.GetActiveMapWnd());
    ASSERT_NE(nullptr, view);
    const auto whole = [&] { return view->View().Image().Raster() && view->View().Image().Raster()->FirstLevel() == 0; };
    ASSERT_TRUE(wxtest::waitFor(whole, 20000)) << "the rebuilt picture loads";
    EXPECT_TRUE(prompts.errors.empty()) << u8(prompts.errors.empty() ? u"" : prompts.errors[0]);
    ASSERT_EQ(1u, prompts.shown.size());
    EXPECT_NE(std::string::npos, prompts.shown[0].find("rebuilt")) << prompts.shown[0];
    EXPECT_NE(std::string::npos, prompts.shown[0].find(file)) << prompts.shown[0];
    const std::shared_ptr<mapRaster_C>& raster = view->View().Image().Raster();
    ASSERT_TRUE(raster && raster->FirstLevel() == 0);
    const imgImage_C& shown = raster->Level(0);
    ASSERT_EQ(imported.Width(), shown.Width());
    ASSERT_EQ(imported.Height(), shown.Height());
    for (int y = 0; y < shown.Height(); ++y)
        ASSERT_EQ(0, std::memcmp(imported.Row(y), shown.Row(y), shown.Stride())) << "row " << y;
}

TEST_F(MapViewHookupTest, TheZoomSliderAndTheShownViewFollowEachOther) {
    t.write("src/.keep", "");
    std::u16string error;
    ASSERT_TRUE(imgSaveFile(t.w("src/Bay.png"), testPicture(400, 300).View(), imgFormat_E::Png, error)) << u8(error);
    ASSERT_TRUE(imgSaveFile(t.w("src/Cove.png"), testPicture(200, 100).View(), imgFormat_E::Png, error)) << u8(error);
    ASSERT_TRUE(doc.NewPrj(u"Bay", u""));
    doc.InsertMapFiles({vuWString_C(t.w("src/Cove.png"))});
    DocMapView_V* cove = doc.GetActiveMapWnd();
    ASSERT_NE(nullptr, cove);
    cove->SetZoom(50);
    doc.InsertMapFiles({vuWString_C(t.w("src/Bay.png"))});
    wxYield();
    DocMapView_V* view = doc.GetActiveMapWnd();
    ASSERT_TRUE(view && view->HasImage());
    CMyStatusBar* status = frame->GetZoomStatusBar();

    // The slider dragged to 135: the view shows 280 %, and so do the button and the thumb's tip.
    status->ZoomSlider()->SetValue(135);
    wxCommandEvent moved(wxEVT_SLIDER, status->ZoomSlider()->GetId());
    moved.SetInt(135);
    moved.SetEventObject(status->ZoomSlider());
    status->ZoomSlider()->ProcessWindowEvent(moved);
    EXPECT_EQ(280, view->GetZoom());
    EXPECT_EQ("280%", status->GetZoomLabel());
    EXPECT_EQ("280%", status->ZoomSlider()->GetToolTipText());

    // A zoom command of the document at 125 %: the slider at 96.
    wxCommandEvent zoom(wxEVT_MENU, cmdZoom125);
    frame->ProcessWindowEvent(zoom);
    EXPECT_EQ(125, view->GetZoom());
    EXPECT_EQ("125%", status->GetZoomLabel());
    EXPECT_EQ(96, status->GetSliderPos());

    // The view zoomed by itself (fit): the controls follow, the slider clamped to its scale.
    view->ZoomToFit();
    EXPECT_EQ(ZoomLabelText(view->GetZoom()), vuFromWxString(status->GetZoomLabel()));
    EXPECT_EQ(SliderPosOfZoom(view->GetZoom()), status->GetSliderPos());

    // The project tree's root changes nothing; a map's item shows that map's view.
    view->SetZoom(150);
    auto* tree = static_cast<CPrjTreeCtrlDlg*>(frame->GetPane(paneProjectTree));
    tree->ActivateTreeItem(nullptr);
    EXPECT_EQ(view, doc.GetActiveMapWnd());
    EXPECT_EQ("150%", status->GetZoomLabel());
    tree->ActivateTreeItem(cove->GetMapRec());
    EXPECT_EQ(cove, doc.GetActiveMapWnd());
    EXPECT_EQ(ZoomLabelText(cove->GetZoom()), vuFromWxString(status->GetZoomLabel()));
    EXPECT_EQ(SliderPosOfZoom(cove->GetZoom()), status->GetSliderPos());
}

// A user opens the second map of an opened project from the project tree: its view is shown in
// the map area with its picture, the first one's is hidden.
TEST_F(MapViewHookupTest, ASecondMapOpensFromTheProjectTree) {
    t.write("src/.keep", "");
    std::u16string error;
    ASSERT_TRUE(imgSaveFile(t.w("src/Bay.png"), testPicture(400, 300).View(), imgFormat_E::Png, error)) << u8(error);
    ASSERT_TRUE(imgSaveFile(t.w("src/Cove.png"), testPicture(200, 100).View(), imgFormat_E::Png, error)) << u8(error);
    ASSERT_TRUE(doc.NewPrj(u"Bay", u""));
    doc.InsertMapFiles({vuWString_C(t.w("src/Cove.png")), vuWString_C(t.w("src/Bay.png"))});
    ASSERT_TRUE(doc.SavePrj());
    ASSERT_EQ(prjErrOk, mgr.ClosePrj());
    ASSERT_TRUE(doc.OpenPrj(u"Bay"));
    wxYield();
    auto* shownFirst = static_cast<docMapView_C*>(doc.GetActiveMapWnd());
    ASSERT_NE(nullptr, shownFirst);
    ASSERT_EQ(u"Cove", std::u16string(shownFirst->GetMapRec()->fName)) << "the first map shows first";

    // The second map's item, selected as a click selects it.
    auto* pane = static_cast<CPrjTreeCtrlDlg*>(frame->GetPane(paneProjectTree));
    CProjectTreeCtrl* tree = pane->Tree();
    wxTreeItemIdValue cookie;
    wxTreeItemId bay;
    for (wxTreeItemId i = tree->GetFirstChild(tree->GetRootItem(), cookie); i.IsOk(); i = tree->GetNextChild(tree->GetRootItem(), cookie))
        if (tree->GetItemText(i) == "Bay") bay = i;
    ASSERT_TRUE(bay.IsOk());
    tree->SelectItem(bay);
    wxYield();

    auto* shown = static_cast<docMapView_C*>(doc.GetActiveMapWnd());
    ASSERT_NE(nullptr, shown);
    EXPECT_NE(shownFirst, shown);
    EXPECT_EQ(u"Bay", std::u16string(shown->GetMapRec()->fName));
    EXPECT_TRUE(shown->Window()->IsShown());
    EXPECT_FALSE(shownFirst->Window()->IsShown());
    EXPECT_TRUE(shown->HasImage()) << "the map's picture was read when it was first shown";
    EXPECT_GT(shown->Window()->GetClientSize().x, 0);
}

// A printer whose dialog is answered at once: the page is printed on a picture at the screen's
// resolution, or the print fails with a reason.
class pagePrinter_C : public mapPrinter_V {
public:
    bool Print(wxWindow*, wxPrintout& printout, std::u16string& error) override {
        ++prints;
        if (!failWith.empty()) {
            error = failWith;
            return false;
        }
        page = wxBitmap(pageSize);
        wxMemoryDC dc(page);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        printout.SetDC(&dc);
        printout.SetPPIScreen(96, 96);
        printout.SetPPIPrinter(96, 96);
        printout.SetPageSizePixels(pageSize.x, pageSize.y);
        printout.SetPageSizeMM(pageSize.x * 254 / 960, pageSize.y * 254 / 960);
        printout.SetPaperRectPixels(wxRect(pageSize));
        printout.OnPreparePrinting();
        printout.OnBeginPrinting();
        int first = 0, last = 0, from = 0, to = 0;
        printout.GetPageInfo(&first, &last, &from, &to);
        pages = last - first + 1;
        printed = printout.OnBeginDocument(from, to) && printout.HasPage(1) && !printout.HasPage(2) &&
                  printout.OnPrintPage(1);
        printout.OnEndDocument();
        printout.OnEndPrinting();
        dc.SelectObject(wxNullBitmap);
        return true;
    }
    bool Preview(wxWindow*, wxPrintout* shown, wxPrintout* forPrinting, std::u16string&) override {
        delete shown;
        delete forPrinting;
        return true;
    }

    wxSize pageSize;
    std::u16string failWith;
    wxBitmap page;
    int prints = 0, pages = 0;
    bool printed = false;
};

struct restorePrinter_S {
    ~restorePrinter_S() { SetMapPrinter(nullptr); }
};

// What the frame's command chain says of a command (Ctrl+P and the preview have no menu item).
bool enabled(wxWindow* frame, int id) {
    wxUpdateUIEvent event(id);
    frame->ProcessWindowEvent(event);
    return event.GetSetEnabled() && event.GetEnabled();
}

wxTopLevelWindow* shownPreview() {
    for (wxWindow* w : wxTopLevelWindows)
        if (w->GetName() == "PrintPreview" && w->IsShown()) return static_cast<wxTopLevelWindow*>(w);
    return nullptr;
}

// Ctrl+P puts the shown map on paper as the screen shows it, once the printer is chosen;
// a print that fails says why; Print Preview opens the preview window over the frame. Both are
// offered only while a map with a picture is shown.
TEST_F(MapViewHookupTest, PrintAndPrintPreviewPutTheShownMapOnPaper) {
    ASSERT_NO_FATAL_FAILURE(savedHarbourWalk());
    wxYield();
    auto* view = static_cast<docMapView_C*>(doc.GetActiveMapWnd());
    ASSERT_TRUE(view && view->HasImage());
    CMainAreaMapWnd* window = view->Window();
    view->View().SetZoom(200);
    EXPECT_TRUE(enabled(frame, cmdPrint));
    EXPECT_TRUE(enabled(frame, cmdPrintPreview));

    pagePrinter_C printer;
    restorePrinter_S restore;
    SetMapPrinter(&printer);
    const wxImage screen = window->Picture().ConvertToImage();
    printer.pageSize = screen.GetSize() * 2;
    wxtest::command(frame, wxEVT_MENU, cmdPrint);
    ASSERT_EQ(1, printer.prints);
    EXPECT_EQ(1, printer.pages);
    EXPECT_TRUE(printer.printed);
    // The picture sits in the middle of the page, pixel for pixel as on the screen.
    const wxImage page = printer.page.ConvertToImage();
    const wxPoint at((page.GetWidth() - screen.GetWidth()) / 2, (page.GetHeight() - screen.GetHeight()) / 2);
    const wxImage printed = page.GetSubImage(wxRect(at, screen.GetSize()));
    int differ = 0;
    for (int y = 0; y < screen.GetHeight(); ++y)
        for (int x = 0; x < screen.GetWidth(); ++x)
            differ += screen.GetRed(x, y) != printed.GetRed(x, y) || screen.GetGreen(x, y) != printed.GetGreen(x, y) ||
                      screen.GetBlue(x, y) != printed.GetBlue(x, y);
    EXPECT_EQ(0, differ) << "of " << screen.GetWidth() * screen.GetHeight() << " pixels";
    EXPECT_EQ(*wxWHITE, wxColour(page.GetRed(at.x - 2, at.y - 2), page.GetGreen(at.x - 2, at.y - 2), page.GetBlue(at.x - 2, at.y - 2)));

    // A page smaller than the picture takes it whole, made smaller.
    printer.pageSize = screen.GetSize() / 2;
    wxtest::command(frame, wxEVT_MENU, cmdPrint);
    const wxImage small = printer.page.ConvertToImage();
    EXPECT_NE(*wxWHITE, wxColour(small.GetRed(small.GetWidth() / 2, small.GetHeight() / 2),
                                 small.GetGreen(small.GetWidth() / 2, small.GetHeight() / 2),
                                 small.GetBlue(small.GetWidth() / 2, small.GetHeight() / 2)));
    EXPECT_EQ(*wxWHITE, wxColour(small.GetRed(1, 1), small.GetGreen(1, 1), small.GetBlue(1, 1))) << "margins stay";

    // A failed print says why.
    prompts.errors.clear();
    printer.failWith = u"The printer is out of paper.";
    wxtest::command(frame, wxEVT_MENU, cmdPrint);
    ASSERT_EQ(1u, prompts.errors.size());
    EXPECT_EQ("The printer is out of paper.", u8(prompts.errors[0]));

    // The platform's preview window, over the frame, until it is closed.
    SetMapPrinter(nullptr);
    prompts.errors.clear();
    wxtest::command(frame, wxEVT_MENU, cmdPrintPreview);
    EXPECT_TRUE(prompts.errors.empty()) << (prompts.errors.empty() ? "" : u8(prompts.errors[0]));
    wxTopLevelWindow* preview = shownPreview();
    ASSERT_NE(nullptr, preview);
    EXPECT_FALSE(frame->IsEnabled()) << "the preview holds the program until it is closed";
    preview->Close(true);
    wxYield();
    EXPECT_EQ(nullptr, shownPreview());
    EXPECT_TRUE(frame->IsEnabled());

    // No project, nothing to print.
    ASSERT_EQ(prjErrOk, mgr.ClosePrj());
    EXPECT_FALSE(enabled(frame, cmdPrint));
    EXPECT_FALSE(enabled(frame, cmdPrintPreview));
}


// Remove Map in the Project Tree's order: after Move Up the map shown next is the tree's
// neighbour, not the next one made; with the project (the root) selected, Remove Map is off.
TEST_F(MapViewHookupTest, RemoveMapShowsTheTreesNeighbourAndIsOffOnTheRoot) {
    t.write("src/.keep", "");
    std::u16string error;
    for (const char* name : {"A", "B", "C"})
        ASSERT_TRUE(imgSaveFile(t.w(std::string("src/") + name + ".png"), testPicture(80, 60).View(), imgFormat_E::Png,
                                error))
            << u8(error);
    ASSERT_TRUE(doc.NewPrj(u"Bay", u""));
    doc.InsertMapFiles({vuWString_C(t.w("src/A.png")), vuWString_C(t.w("src/B.png")), vuWString_C(t.w("src/C.png"))});
    wxYield();
    auto* pane = static_cast<CPrjTreeCtrlDlg*>(frame->GetPane(paneProjectTree));
    CProjectTreeCtrl* tree = pane->Tree();
    auto item = [&](const char* text) {
        wxTreeItemIdValue cookie;
        for (wxTreeItemId i = tree->GetFirstChild(tree->GetRootItem(), cookie); i.IsOk();
             i = tree->GetNextChild(tree->GetRootItem(), cookie))
            if (tree->GetItemText(i) == text) return i;
        return wxTreeItemId();
    };
    auto shownName = [&] {
        DocMapView_V* v = doc.GetActiveMapWnd();
        return v && v->GetMapRec() ? u8(v->GetMapRec()->fName) : std::string("<none>");
    };
    // B moved up: the tree reads B, A, C.
    ASSERT_TRUE(item("B").IsOk());
    tree->SelectItem(item("B"));
    wxYield();
    ASSERT_EQ("B", shownName());
    wxtest::command(pane->ToolBar(), wxEVT_TOOL, cmdTreeMoveMapUp);
    wxYield();
    wxTreeItemIdValue cookie;
    ASSERT_EQ(item("B"), tree->GetFirstChild(tree->GetRootItem(), cookie)) << "B first";

    // Map > Remove Map on B, answered Yes: A follows B in the tree.
    ASSERT_TRUE(enabled(frame, cmdRemoveMap));
    wxtest::command(frame, wxEVT_MENU, cmdRemoveMap);
    wxYield();
    EXPECT_FALSE(item("B").IsOk());
    EXPECT_EQ("A", shownName());
    EXPECT_EQ(item("A"), tree->GetSelection());

    // The root selected: the map stays shown, but Remove Map (menu and tool) is off.
    tree->SelectItem(tree->GetRootItem());
    wxYield();
    EXPECT_EQ("A", shownName());
    EXPECT_FALSE(enabled(frame, cmdRemoveMap));
    wxtest::command(frame, wxEVT_MENU, cmdRemoveMap);
    EXPECT_TRUE(item("A").IsOk()) << "nothing is removed";
}


// With no map shown (no project, then a project without maps) the two view options stay in the
// menu as they are: on and checked while set, and a click turns them off.
TEST_F(MapViewHookupTest, TheViewOptionsStayOnAndCheckedWithNoMapShown) {
    auto checked = [&](int id) {
        wxUpdateUIEvent event(id);
        frame->ProcessWindowEvent(event);
        return event.GetSetChecked() && event.GetChecked();
    };
    for (bool project : {false, true}) {
        SCOPED_TRACE(project ? "a project without maps" : "no project");
        if (project) {
            ASSERT_TRUE(doc.NewPrj(u"Bay", u""));
        }
        ASSERT_EQ(nullptr, doc.GetActiveMapWnd());
        options = ViewOptions_S{};
        for (int id : {cmdMapShowExternalPOI, cmdMapShowPOIInfoTip}) {
            SCOPED_TRACE(id);
            EXPECT_TRUE(enabled(frame, id));
            EXPECT_TRUE(checked(id));
            wxtest::command(frame, wxEVT_MENU, id);
            EXPECT_TRUE(enabled(frame, id));
            EXPECT_FALSE(checked(id));
        }
        EXPECT_FALSE(options.showExternalPOI);
        EXPECT_FALSE(options.showPOIInfoTip);
    }
}


// The last map removed: the overview follows no view any more and draws no marker.
TEST_F(MapViewHookupTest, TheOverviewDropsItsMarkerWithTheLastMap) {
    ASSERT_NO_FATAL_FAILURE(savedHarbourWalk());
    auto* overview = static_cast<OverviewWnd_C*>(frame->GetPane(paneOverview));
    ASSERT_TRUE(wxtest::waitFor([&] { return !overview->Model().MarkerClientRect().IsEmpty(); }));
    wxtest::command(frame, wxEVT_MENU, cmdRemoveMap);
    wxYield();
    ASSERT_EQ(nullptr, doc.GetActiveMapWnd());
    EXPECT_EQ(nullptr, overview->Followed());
    EXPECT_TRUE(overview->Model().MarkerClientRect().IsEmpty());
    wxIdleEvent idle;
    overview->ProcessWindowEvent(idle);
    EXPECT_TRUE(overview->Model().MarkerClientRect().IsEmpty()) << "and takes none from a view that is gone";
}


// The location field with the pointer held still over the map area (real pointer moves): a
// switch to another map shows that map's pixel at once, and a closed project leaves it empty.
TEST_F(MapViewHookupTest, TheLocationFieldFollowsASwitchOfMapsAndEmptiesWithTheProject) {
    t.write("src/.keep", "");
    std::u16string error;
    ASSERT_TRUE(imgSaveFile(t.w("src/Bay.png"), testPicture(400, 300).View(), imgFormat_E::Png, error)) << u8(error);
    ASSERT_TRUE(imgSaveFile(t.w("src/Cove.png"), testPicture(200, 100).View(), imgFormat_E::Png, error)) << u8(error);
    ASSERT_TRUE(doc.NewPrj(u"Bay", u""));
    doc.InsertMapFiles({vuWString_C(t.w("src/Cove.png")), vuWString_C(t.w("src/Bay.png"))});
    wxYield();
    auto* bay = static_cast<docMapView_C*>(doc.GetActiveMapWnd());
    ASSERT_TRUE(bay && u8(bay->GetMapRec()->fName) == "Bay");
    auto* cove = static_cast<docMapView_C*>(doc.GetMapViews().front());
    ASSERT_NE(bay, cove);
    cove->SetZoom(200);
    frame->Raise();
    CMyStatusBar* status = frame->GetZoomStatusBar();
    wxUIActionSimulator sim;
    const wxPoint inside(30, 20);
    const wxPoint screen = bay->Window()->ClientToScreen(inside);
    sim.MouseMove(screen);
    const std::u16string onBay = bay->View().Location().LocationText({inside.x, inside.y});
    ASSERT_TRUE(wxtest::waitFor([&] { return vuFromWxString(status->GetLocationText()) == onBay; }));

    // The Project Tree switches to Cove while the pointer stays where it is.
    static_cast<CPrjTreeCtrlDlg*>(frame->GetPane(paneProjectTree))->ActivateTreeItem(cove->GetMapRec());
    ASSERT_EQ(cove, doc.GetActiveMapWnd());
    const wxPoint onCovePoint = cove->Window()->ScreenToClient(wxGetMousePosition());
    const std::u16string onCove = cove->View().Location().LocationText({onCovePoint.x, onCovePoint.y});
    ASSERT_NE(onBay, onCove) << "the two maps show different pixels there";
    EXPECT_EQ(onCove, vuFromWxString(status->GetLocationText()));

    ASSERT_EQ(prjErrOk, mgr.ClosePrj());
    wxYield();
    EXPECT_EQ("", status->GetLocationText());
}

}  // namespace
