// The handheld's dialogs under Xvfb, opened through the program's dialog factory over a real
// frame and workspace. Each dialog is shown without a modal loop of its own and driven by a
// script through its buttons. RAVLET_SCREENSHOT_DIR set: the dialogs' pictures are written there.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <wx/dcclient.h>
#include <wx/frame.h>
#include <wx/dcmemory.h>
#include <wx/gauge.h>
#include <wx/image.h>
#include <wx/listbox.h>
#include <wx/listctrl.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include <deque>
#include <filesystem>
#include <functional>

#include "app/common/wxgui/wxIconPictureList.h"
#include "app/handheld/dialogs/CAboutDlg.h"
#include "app/handheld/dialogs/CImportDialog.h"
#include "app/handheld/dialogs/CMapListDialog.h"
#include "app/handheld/dialogs/CNameListDialog.h"
#include "app/handheld/dialogs/HhDialogFactory.h"
#include "app/handheld/dialogs/ProjMgrDlg.h"
#include "app/handheld/wxbase/CIconButton.h"
#include "app/handheld/program/CMainFrame.h"
#include "app/handheld/wxbase/HhLook.h"
#include "app/handheld/tileview/CAreaMapWnd.h"
#include "app/handheld/ui/HhOptions.h"
#include "app/handheld/ui/PrjOpening.h"
#include "app/handheld/workspace/IconPictures.h"
#include "app/handheld/workspace/PrjMapLists.h"
#include "app/handheld/workspace/PrjWorkspaceMgr.h"
#include "base/imaging/imgCodec.h"
#include "base/project/PrjPrompts.h"
#include "base/projectdb/kwnObjMaps.h"
#include "base/projectdb/kwnObjPois.h"
#include "base/projectdb/kwnObjTypes.h"
#include "base/projectdb/kwnObject.h"
#include "base/projectdb/kwnRecords.h"
#include "base/vusys/vuText.h"
#include "base/workspace/PrjWorkspaceMgr.h"
#include "base/workspace/ProjectArchive.h"
#include "tests/app/handheld/dialogs/hhDialogTestEnv.h"
#include "tests/app/handheld/hhGuiTestUtil.h"
#include "tests/support/wxWait.h"

namespace {

namespace fs = std::filesystem;

using hhguitest::screenshot;
using hhguitest::settle;
using hhguitest::settlePaint;

void click(wxWindow* dialog, int id) {
    wxWindow* button = dialog->FindWindow(id);
    ASSERT_NE(nullptr, button) << "no control " << id;
    hhguitest::click(button);
}

// The scripted factory; a note is recorded (and scripted by onNote) instead of opened.
struct scriptedFactory : hhdialogtest::scriptedFactory {
    std::function<void(kwnPoiRec_S*)> onNote;
    void TakeNote(kwnPoiRec_S* poi) override {
        shown.push_back("note");
        if (onNote) onNote(poi);
    }
};

using hhdialogtest::as;

// The rows a search list shows.
std::vector<std::string> rows(const CNameListDialog& search) {
    std::vector<std::string> out;
    for (long i = 0; i < search.List()->GetItemCount(); ++i) out.push_back(search.List()->GetItemText(i).utf8_string());
    return out;
}

// The model item of a project ("Tour") or one of its maps ("Tour", "Harbour").
int itemOf(const CMapListDialog& list, std::u16string_view prj, std::u16string_view map = u"") {
    for (int i = 0; i < list.Model().GetItemCount(); ++i)
        if (list.Model().GetItem(i).prj == prj && list.Model().GetItem(i).map == map) return i;
    ADD_FAILURE() << "no such item";
    return 0;
}

class HhDialogsTest : public hhdialogtest::dialogTest<scriptedFactory> {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(dialogTest::SetUp());
        fs::create_directories(folder_.p("card/maps/2026"));
    }
    // The desktop side: project "Tour" with a 600 x 500 map "Harbour" and three POIs, exported.
    void ExportTour(const std::string& archive) {
        hhdialogtest::exportTour(folder_.w("desk") + u"/", vuUtf8ToUtf16(archive), [](kwnDB_S* db, kwnMapRec_S* map) {
            for (const char16_t* name : {u"Pier", u"Lighthouse", u"Fish & Chips"})
                ASSERT_NE(nullptr, kwnNewPoi(db, name, nullptr, map, {300, 250}, {}));
        });
    }
};

// From the desktop's archive to a POI on the map, at QVGA: the import dialog finds the archive
// on the card and imports it, the map list opens its map, the search finds a POI by name and
// the map shows it selected. A note taken from the search that deletes the POI refills the list.
TEST_F(HhDialogsTest, DesktopArchiveToAPoiOnTheMapAtQvga) {
    ASSERT_NO_FATAL_FAILURE(ExportTour(folder_.p("card/maps/2026/Tour.bwm")));
    ASSERT_NO_FATAL_FAILURE(MakeFrame(HhQvgaScreen()));
    const std::string archive = folder_.p("card/maps/2026/Tour.bwm");

    factory_.scripts.push_back([&](wxDialog& d) {
        auto& import = as<CImportDialog>(d);
        import.Scan();
        ASSERT_EQ(1u, import.List()->GetCount());
        EXPECT_EQ(archive, import.List()->GetString(0).utf8_string());
        EXPECT_EQ(0, import.List()->GetSelection()) << "the first archive is selected";
        EXPECT_FALSE(import.Progress()->IsShown());
        screenshot(&d, "handheld-import-qvga");
        click(&d, wxID_OK);
        EXPECT_EQ(100, import.Progress()->GetValue());
    });
    factory_.ShowImport();
    EXPECT_TRUE(fs::exists(folder_.p("ws/Tour/imagegrid/Harbour.jpg/index")));

    factory_.scripts.push_back([&](wxDialog& d) {
        auto& list = as<CMapListDialog>(d);
        for (int i = 0; i < 20 && list.IsFilling(); ++i) settlePaint();
        EXPECT_FALSE(list.IsFilling());
        ASSERT_EQ(2, list.Model().GetItemCount());
        EXPECT_EQ(u"Harbour", list.Model().GetItem(1).map.Str());
        list.Tree()->SelectItem(list.ItemOf(1));
        screenshot(&d, "handheld-map-list-qvga");
        click(&d, wxID_OK);
    });
    factory_.ShowMapList();
    EXPECT_EQ(u"Tour", handheld::g_GetPrjWorkspaceMgr().GetPrjName().Str());
    EXPECT_EQ(u"Harbour", view_->Model().MapName().Str());
    EXPECT_EQ(600, view_->Model().ImageWidth()) << "the tiles' index was read";

    factory_.onNote = [](kwnPoiRec_S* poi) { ASSERT_TRUE(kwnDeleteObj(poi)); };
    factory_.scripts.push_back([&](wxDialog& d) {
        auto& search = as<CNameListDialog>(d);
        EXPECT_EQ((std::vector<std::string>{"Fish & Chips", "Lighthouse", "Pier"}), rows(search));
        screenshot(&d, "handheld-search-qvga");
        search.NameEdit()->SetValue("h");
        ASSERT_EQ((std::vector<std::string>{"Fish & Chips", "Lighthouse"}), rows(search)) << "every keystroke refills";
        search.List()->SetItemState(0, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
        click(&d, CNameListDialog::idNote);
        EXPECT_EQ((std::vector<std::string>{"Lighthouse"}), rows(search)) << "the POI deleted under the note is gone";
        search.NameEdit()->SetValue("pie");
        ASSERT_EQ((std::vector<std::string>{"Pier"}), rows(search));
        search.List()->SetItemState(0, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
        click(&d, wxID_OK);
    });
    factory_.ShowSearch();
    ASSERT_NE(nullptr, view_->Model().Selected());
    EXPECT_EQ(u"Pier", std::u16string(view_->Model().Selected()->fName));
    EXPECT_EQ((std::vector<std::string>{"Import", "Map List", "Search", "note"}), factory_.shown);
}

// The project manager: Delete asks and removes the open project (the view lets go of it
// first); an import that brings nothing shows a fresh manager; a second map list comes from
// the cache at once.
TEST_F(HhDialogsTest, ProjectManagerDeleteImportAndTheCachedMapList) {
    ASSERT_NO_FATAL_FAILURE(ExportTour(folder_.p("card/Tour.bwm")));
    ASSERT_NO_FATAL_FAILURE(MakeFrame(HhQvgaScreen()));
    PrjErr err = -1;
    auto& mgr = handheld::g_GetPrjWorkspaceMgr();
    ASSERT_FALSE(mgr.ImportPrj(folder_.w("card/Tour.bwm"), err).IsEmpty());
    fs::copy(folder_.p("ws/Tour"), folder_.p("ws/Walk"), fs::copy_options::recursive);

    factory_.scripts.push_back([&](wxDialog& d) {
        auto& list = as<CMapListDialog>(d);
        while (list.IsFilling()) settlePaint();
        list.Tree()->SelectItem(list.ItemOf(itemOf(list, u"Tour", u"Harbour")));
        click(&d, wxID_OK);
    });
    factory_.ShowMapList();
    ASSERT_EQ(u"Tour", mgr.GetPrjName().Str());
    factory_.scripts.push_back([&](wxDialog& d) {
        auto& list = as<CMapListDialog>(d);
        EXPECT_FALSE(list.IsFilling()) << "the second opening reads no database";
        EXPECT_EQ(4, list.Model().GetItemCount());
        click(&d, wxID_CANCEL);
    });
    factory_.ShowMapList();

    factory_.scripts.push_back([&](wxDialog& d) {
        auto& manager = as<ProjMgrDlg>(d);
        ASSERT_EQ(2u, manager.List()->GetCount());
        EXPECT_EQ(0, manager.List()->GetSelection()) << "the open project is selected";
        screenshot(&d, "handheld-project-manager-qvga");
        prompts_.answers = {PrjPrompts_V::answerYes};
        click(&d, ProjMgrDlg::idDelete);
        EXPECT_EQ(1u, manager.List()->GetCount());
        EXPECT_FALSE(mgr.IsPrjOpen());
        EXPECT_EQ(nullptr, view_->Model().OpenMapRec()) << "the view let go of the deleted project";
        click(&d, ProjMgrDlg::idImport);  // the import dialog's script cancels
    });
    factory_.scripts.push_back([&](wxDialog& d) { click(&d, wxID_CANCEL); });
    factory_.scripts.push_back([&](wxDialog& d) {
        auto& manager = as<ProjMgrDlg>(d);
        EXPECT_EQ(1u, manager.List()->GetCount()) << "a fresh manager";
        manager.List()->SetSelection(0);
        click(&d, wxID_OK);
    });
    factory_.ShowProjectManager();
    EXPECT_EQ((std::vector<std::string>{"Map List", "Map List", "Project Manager", "Import", "Project Manager"}),
              factory_.shown);
    EXPECT_FALSE(fs::exists(folder_.p("ws/Tour")));
    EXPECT_EQ((std::vector<std::u16string>{u"Are you sure you want to delete project Tour?"}), prompts_.Questions());
    EXPECT_EQ(u"Walk", mgr.GetPrjName().Str());
    EXPECT_EQ(u"Harbour", view_->Model().MapName().Str()) << "Open shows the first map";
}

// The program ending (SIGTERM) while the import opened from the project manager is on screen:
// both are ended as Cancel, and the manager, which shows itself again after an import that
// produced nothing, must not come back: its modal loop kept the program from ending.
TEST_F(HhDialogsTest, AnEndingProgramOpensNoFurtherDialog) {
    ASSERT_NO_FATAL_FAILURE(MakeFrame(HhQvgaScreen()));
    factory_.scripts.push_back([&](wxDialog& d) { click(&d, ProjMgrDlg::idImport); });
    factory_.scripts.push_back([&](wxDialog& d) {
        factory_.SetEnding();
        click(&d, wxID_CANCEL);
    });
    factory_.ShowProjectManager();
    EXPECT_EQ((std::vector<std::string>{"Project Manager", "Import"}), factory_.shown);
    factory_.ShowMapList();
    factory_.ShowSearch();
    EXPECT_EQ(2u, factory_.shown.size()) << "nothing opens once the program is ending";
}

// A dialog made over a window that has no real size yet (as at the first start, before the
// window manager framed the program's window) is laid out at the device screen's size: no
// control gets a negative size, which GTK would refuse with a warning.
TEST_F(HhDialogsTest, ADialogOverAWindowOfPassingSizeTakesTheScreensSize) {
    for (const HhScreen_S& screen : {HhQvgaScreen(), HhVgaScreen()}) {
        SCOPED_TRACE(screen.IsHighRes() ? "vga" : "qvga");
        HhSetScreen(screen);
        auto* small = new wxFrame(nullptr, wxID_ANY, "passing", wxDefaultPosition, wxSize(40, 30));
        {
            CImportDialog import(small, {});
            EXPECT_GE(import.GetSize().x, screen.widthPx);
            EXPECT_GE(import.GetSize().y, screen.heightPx);
            EXPECT_GT(import.List()->GetSize().y, 0) << "the list has room";
        }
        small->Destroy();
        settle();
    }
}

// The map list opens with the open map's item selected, so Enter (a real key press) keeps
// that map; the tree's hidden root never counts as the choice. Its items are in the program's
// font.
TEST_F(HhDialogsTest, TheMapListSelectsTheOpenMap) {
    ASSERT_NO_FATAL_FAILURE(ExportTour(folder_.p("card/Tour.bwm")));
    ASSERT_NO_FATAL_FAILURE(MakeFrame(HhQvgaScreen()));
    auto& mgr = handheld::g_GetPrjWorkspaceMgr();
    PrjErr err = -1;
    ASSERT_FALSE(mgr.ImportPrj(folder_.w("card/Tour.bwm"), err).IsEmpty());
    ASSERT_NE(nullptr, mgr.OpenPrj(u"Tour", err));
    view_->Model().SetProject(mgr.GetPrjDBHandle());
    view_->Model().OpenMap(HhFindPrjMap(mgr.GetPrjDBHandle(), u"Harbour"));
    factory_.scripts.push_back([&](wxDialog& d) {
        auto& list = as<CMapListDialog>(d);
        ASSERT_TRUE(wxtest::waitFor([&] { return !list.IsFilling(); }));
        EXPECT_EQ(list.ItemOf(itemOf(list, u"Tour", u"Harbour")), list.Tree()->GetSelection());
        // The items in the program's font (at QVGA smaller than GTK's own).
        wxRect text;
        ASSERT_TRUE(list.Tree()->GetBoundingRect(list.ItemOf(itemOf(list, u"Tour", u"Harbour")), text, true));
        wxClientDC dc(list.Tree());
        dc.SetFont(HhFont(8));
        EXPECT_NEAR(dc.GetTextExtent("Harbour").x, text.width, 4);
        d.Raise();
        list.Tree()->SetFocus();
        settlePaint();
        wxUIActionSimulator().Char(WXK_RETURN);
        EXPECT_TRUE(wxtest::waitFor([&] { return !d.IsShown(); })) << "Enter chooses";
    });
    // Opening the map again ends the selection: that shows the chosen map was opened.
    view_->Model().ShowPOI(kwnGetLive<kwnPoiRec_S>(mgr.GetPrjDBHandle()->db.get(), kwnObjPOI, 1));
    ASSERT_NE(nullptr, view_->Model().Selected());
    factory_.ShowMapList();
    EXPECT_EQ(u"Harbour", view_->Model().MapName().Str());
    EXPECT_EQ(nullptr, view_->Model().Selected()) << "the map was opened again";
}

// The map draws each POI with its type's picture from the open project's icons, at QVGA and
// VGA; a POI whose type has no icon keeps the default picture.
TEST_F(HhDialogsTest, TheMapDrawsThePoiTypesIcons) {
    ASSERT_NO_FATAL_FAILURE(hhdialogtest::exportTour(
        folder_.w("desk") + u"/", folder_.w("card/Tour.bwm"), [](kwnDB_S* db, kwnMapRec_S* map) {
            ASSERT_NE(nullptr, kwnNewPoi(db, u"Kiosk", kwnNewType(db, nullptr, u"Kiosk", u"Green"), map, {300, 250}, {}));
            ASSERT_NE(nullptr, kwnNewPoi(db, u"Bench", kwnNewType(db, nullptr, u"Bench", u""), map, {240, 250}, {}));
        }));
    auto& mgr = handheld::g_GetPrjWorkspaceMgr();
    PrjErr err = -1;
    ASSERT_FALSE(mgr.ImportPrj(folder_.w("card/Tour.bwm"), err).IsEmpty());
    fs::create_directories(folder_.p("ws/Tour/icon"));
    wxImage green(32, 32);
    green.SetRGB(wxRect(0, 0, 32, 32), 20, 200, 40);
    ASSERT_TRUE(green.SaveFile(wxString::FromUTF8(folder_.p("ws/Tour/icon/Green.png")), wxBITMAP_TYPE_PNG));
    for (const HhScreen_S& screen : {HhQvgaScreen(), HhVgaScreen()}) {
        SCOPED_TRACE(screen.IsHighRes() ? "vga" : "qvga");
        // The program's icon pictures, as its start-up makes them.
        wxIconPictureList_C icons(screen.IconEdgePx(), *wxBLACK);
        handheld::ProjectIconPictures().SetImageList(&icons);
        ASSERT_NO_FATAL_FAILURE(MakeFrame(screen));
        ASSERT_NE(nullptr, mgr.OpenPrj(u"Tour", err));
        view_->Model().SetProject(mgr.GetPrjDBHandle());
        view_->Model().OpenMap(HhFindPrjMap(mgr.GetPrjDBHandle(), u"Harbour"));
        view_->Redraw();
        settlePaint();
        const amPaintPlan_S plan = view_->Model().PaintPlan();
        ASSERT_EQ(2u, plan.pois.size());
        const wxImage shot = hhguitest::grab(view_);
        for (const amPaintPoi_S& p : plan.pois) {
            const bool kiosk = std::u16string_view(p.poi->fName) == u"Kiosk";
            SCOPED_TRACE(kiosk ? "Kiosk" : "Bench");
            // Right of the centre, inside the picture: the default one has a white dot in the middle.
            const int x = p.client.x + screen.IconEdgePx() * 3 / 8, y = p.client.y;
            if (kiosk) {
                EXPECT_GT(shot.GetGreen(x, y), 150);
                EXPECT_LT(shot.GetRed(x, y), 80);
            } else {
                EXPECT_GT(shot.GetRed(x, y), 150) << "the default red circle";
                EXPECT_LT(shot.GetGreen(x, y), 80);
            }
        }
        screenshot(view_, std::string("handheld-map-type-icons-") + (screen.IsHighRes() ? "vga" : "qvga"));
        CloseFrame();
        mgr.ClosePrj();
        handheld::ProjectIconPictures().SetImageList(nullptr);
    }
}

// Every dialog at QVGA and VGA for the screenshots; the About box closes on a tap.
TEST_F(HhDialogsTest, EveryDialogAtQvgaAndVga) {
    ASSERT_NO_FATAL_FAILURE(ExportTour(folder_.p("card/Tour.bwm")));
    for (const HhScreen_S& screen : {HhQvgaScreen(), HhVgaScreen()}) {
        const std::string size = screen.IsHighRes() ? "vga" : "qvga";
        MakeFrame(screen);
        auto& mgr = handheld::g_GetPrjWorkspaceMgr();
        if (!mgr.PrjExists(u"Tour")) {
            PrjErr err = -1;
            ASSERT_FALSE(mgr.ImportPrj(folder_.w("card/Tour.bwm"), err).IsEmpty());
        }
        PrjErr err = -1;
        ASSERT_NE(nullptr, mgr.OpenPrj(u"Tour", err));

        factory_.scripts.push_back([&](wxDialog& d) {
            auto& about = as<CAboutDlg>(d);
            ASSERT_EQ(5u, about.Texts().size());
            EXPECT_EQ("Ravlet For PocketPC          ", about.Texts()[0]->GetLabel().utf8_string());
            EXPECT_LT(about.WebLink()->GetRect().GetBottom(), about.Texts()[0]->GetRect().GetTop()) << "portrait: icon above";
            screenshot(&d, "handheld-about-" + size);
            wxMouseEvent up(wxEVT_LEFT_UP);
            up.SetEventObject(&d);
            d.ProcessWindowEvent(up);
            EXPECT_FALSE(d.IsShown()) << "a tap closes it";
        });
        factory_.ShowAbout();
        factory_.scripts.push_back([&](wxDialog& d) {
            auto& import = as<CImportDialog>(d);
            import.Scan();
            if (screen.IsHighRes()) screenshot(&d, "handheld-import-vga");
            // A failed import keeps the bar and the status line on screen.
            import.List()->SetSelection(wxNOT_FOUND);
            click(&d, wxID_OK);
            EXPECT_TRUE(import.Progress()->IsShown());
            EXPECT_EQ(u"Can not import ", prompts_.Messages().back());
            screenshot(&d, "handheld-import-failed-" + size);
            click(&d, wxID_CANCEL);
        });
        factory_.ShowImport();
        factory_.scripts.push_back([&](wxDialog& d) {
            if (screen.IsHighRes()) screenshot(&d, "handheld-project-manager-vga");
            click(&d, wxID_CANCEL);
        });
        factory_.ShowProjectManager();
        factory_.scripts.push_back([&](wxDialog& d) {
            auto& list = as<CMapListDialog>(d);
            while (list.IsFilling()) settlePaint();
            if (screen.IsHighRes()) screenshot(&d, "handheld-map-list-vga");
            click(&d, wxID_CANCEL);
        });
        factory_.ShowMapList();
        factory_.scripts.push_back([&](wxDialog& d) {
            auto& search = as<CNameListDialog>(d);
            search.NameEdit()->SetValue("i");
            EXPECT_EQ(3, search.List()->GetItemCount());
            if (screen.IsHighRes()) screenshot(&d, "handheld-search-vga");
            click(&d, wxID_CANCEL);
            EXPECT_EQ(nullptr, search.GetChosen());
        });
        factory_.ShowSearch();
        EXPECT_EQ(nullptr, view_->Model().Selected()) << "Cancel shows nothing";
        factory_.Detach();
        frame_->Destroy();
        frame_ = nullptr;
        settle();
    }
}

}  // namespace
