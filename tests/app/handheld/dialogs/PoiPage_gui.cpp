// The POI page and the POI editors under Xvfb, at QVGA and VGA, opened from the map view of a
// real frame through the program's dialog factory: details, the edit page and its links, a
// field changed, a note added, the POI renamed and then deleted from its page, the notes
// summary and a new POI. Each dialog is shown without a modal loop of its own and driven by a
// script. RAVLET_SCREENSHOT_DIR set: the pages and dialogs are written there.
#include <gtest/gtest.h>

#include <wx/listctrl.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>
#include <wx/webview.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "app/common/logic/poipage/POIFieldTypes.h"
#include "app/common/logic/poipage/POIPageLink.h"
#include "app/common/wxgui/wxPageView.h"
#include "app/handheld/dialogs/CNameListDialog.h"
#include "app/handheld/dialogs/HhDialogFactory.h"
#include "app/handheld/dialogs/HtmlViewDlg.h"
#include "app/handheld/dialogs/PoiEditDlgs.h"
#include "app/handheld/wxbase/CColorButton.h"
#include "app/handheld/wxbase/CIconButton.h"
#include "app/handheld/program/CMainFrame.h"
#include "app/handheld/wxbase/HhLook.h"
#include "app/handheld/tileview/CAreaMapWnd.h"
#include "app/handheld/ui/HhOptions.h"
#include "app/handheld/ui/PrjOpening.h"
#include "app/handheld/workspace/PrjMapLists.h"
#include "app/handheld/workspace/PrjWorkspaceMgr.h"
#include "base/imaging/imgCodec.h"
#include "base/project/PrjPrompts.h"
#include "base/projectdb/kwnObjMaps.h"
#include "base/projectdb/kwnObjPois.h"
#include "base/projectdb/kwnObjTypes.h"
#include "base/projectdb/kwnObject.h"
#include "base/settings/vuWxText.h"
#include "base/vusys/vuText.h"
#include "tests/app/handheld/dialogs/hhDialogTestEnv.h"
#include "tests/app/handheld/hhGuiTestUtil.h"
#include "tests/support/hostileProject.h"
#include "tests/support/hugePicture.h"
#include "tests/support/tripwire.h"
#include "tests/support/webProcessMemory.h"
#include "tests/support/wxPageClick.h"
#include "tests/support/wxPagePictures.h"
#include "tests/support/wxWait.h"

namespace {

namespace fs = std::filesystem;

using hhguitest::screenshotScreen;
using hhguitest::settle;
using hhguitest::settlePaint;

using wxtest::pageLoadMs;
using wxtest::waitFor;

// The scripted factory; no link starts a program.
struct scriptedFactory : hhdialogtest::scriptedFactory {
    using hhdialogtest::scriptedFactory::scriptedFactory;
    void NoLauncher() {
        launcher_ = HhLauncher_C([](const std::vector<std::string>&, std::string& error) {
            error = "no handler in tests";
            return false;
        });
    }
    // A launcher that starts nothing and writes down the target it was given; every scheme has a
    // handler.
    void RecordingLauncher() {
        launcher_ = HhLauncher_C(
            [this](const std::vector<std::string>& argv, std::string&) {
                opened.push_back(argv.size() == 2 && argv[0] == "xdg-open" ? argv[1] : "?");
                return true;
            },
            [](const std::string&) { return true; });
    }
    std::vector<std::string> opened;
};

using hhdialogtest::as;

bool pageShows(HtmlViewDlg_C& page, const char16_t* text) {
    return page.Model().Page().find(text) != std::u16string::npos;
}

// The page as the engine shows it: loaded, then painted.
void waitForPage(HtmlViewDlg_C& page) {
    EXPECT_TRUE(waitFor([&] { return !page.PageView()->WebView()->IsBusy() && !page.PageView()->LastLoadedUrl().empty(); }, pageLoadMs));
    settlePaint();
    settlePaint();
}

// A link followed in the page's own engine, as a tap on it would.
void follow(HtmlViewDlg_C& page, const std::u16string& url) {
    page.PageView()->WebView()->LoadURL(vuToWxString(url));
}

class PoiPageTest : public hhdialogtest::dialogTest<scriptedFactory> {
protected:
    void SetUp() override {
        // The program folder with the page's style sheet and pictures, as an install seeds it.
        fs::create_directories(folder_.p("prog"));
        fs::copy(RAVLET_SOURCE_DIR "/res/pages", folder_.p("prog"), fs::copy_options::recursive);
        fs::copy(RAVLET_SOURCE_DIR "/res/handheld/Generic_Type.png", folder_.p("prog/Res"));
        ASSERT_NO_FATAL_FAILURE(dialogTest::SetUp());
        factory_.NoLauncher();
        ASSERT_NO_FATAL_FAILURE(ExportTour());
    }
    // The desktop side: project "Tour" with a 600 x 500 map "Harbour", the type "Place" with a
    // Telephone and a Rating field and the note field, and the POIs "Pier" and "Dock" (with a
// note), exported.
    void ExportTour() {
        archive_ = folder_.w("Tour.bwm");
        hhdialogtest::exportTour(folder_.w("desk") + u"/", archive_, [](kwnDB_S* db, kwnMapRec_S* map) {
            kwnTypeRec_S* place = kwnNewType(db, nullptr, u"Place", u"");
            ASSERT_NE(nullptr, kwnNewType(db, place, u"Cafe", u""));
            ASSERT_NE(nullptr, kwnAddTypeField(db, u"Phone", place, 5));
            ASSERT_NE(nullptr, kwnAddTypeField(db, u"Stars", place, 9));
            ASSERT_NE(nullptr, kwnNewPoi(db, u"Pier", place, map, {300, 250}, {}));
            kwnPoiRec_S* dock = kwnNewPoi(db, u"Dock", place, map, {200, 150}, {});
            ASSERT_NE(nullptr, dock);
            ASSERT_NE(nullptr, kwnNewValue(db, dock, kwnAddTypeField(db, u"_Note", place, 12), u"Ferry at 9"));
        });
    }
    // The frame at a screen size with the imported project's map open.
    void OpenFrame(const HhScreen_S& screen) {
        ASSERT_NO_FATAL_FAILURE(MakeFrame(screen));
        auto& mgr = mgr_;
        PrjErr err = -1;
        if (mgr.PrjExists(u"Tour")) {
            ASSERT_EQ(prjErrOk, mgr.DeletePrj(u"Tour"));
        }
        ASSERT_FALSE(mgr.ImportPrj(archive_, err).IsEmpty());
        ASSERT_NE(nullptr, mgr.OpenPrj(u"Tour", err));
        db_ = mgr.GetPrjDBHandle()->db.get();
        view_->Model().SetProject(mgr.GetPrjDBHandle());
        view_->Model().OpenMap(HhFindPrjMap(mgr.GetPrjDBHandle(), u"Harbour"));
        view_->Redraw();
        settle();
    }
    // "Tour" closed and opened again with its map: it lists the files put in its folders since.
    void ReopenTour() {
        auto& mgr = mgr_;
        PrjErr err = -1;
        mgr.ClosePrj();
        ASSERT_NE(nullptr, mgr.OpenPrj(u"Tour", err));
        db_ = mgr.GetPrjDBHandle()->db.get();
        view_->Model().SetProject(mgr.GetPrjDBHandle());
        view_->Model().OpenMap(HhFindPrjMap(mgr.GetPrjDBHandle(), u"Harbour"));
    }
    void Menu(wxWindow* window, int id) {
        wxCommandEvent event(wxEVT_MENU, id);
        event.SetEventObject(window);
        window->ProcessWindowEvent(event);
    }
    kwnPoiRec_S* Find(std::u16string_view name) {
        for (int32_t id = 1; id < 100; ++id) {
            auto* poi = kwnGetLive<kwnPoiRec_S>(db_, kwnObjPOI, id);
            if (poi && poi->fName && std::u16string_view(poi->fName) == name) return poi;
        }
        return nullptr;
    }
    kwnFieldDefRec_S* Field(std::u16string_view name) {
        for (int32_t id = 1; id < 100; ++id) {
            auto* field = kwnGetLive<kwnFieldDefRec_S>(db_, kwnObjValD, id);
            if (field && field->fName && std::u16string_view(field->fName) == name) return field;
        }
        return nullptr;
    }
    // True when the map's next paint draws the POI.
    bool MapDraws(kwnPoiRec_S* poi) {
        for (const amPaintPoi_S& p : view_->Model().PaintPlan().pois)
            if (p.poi == poi) return true;
        return false;
    }

    std::u16string archive_;
    kwnDB_S* db_ = nullptr;
};

// The page opens with the focus in the page itself, zoomed to the device's dpi; the left arrow
// key (pressed for real) closes it also after a tap into the page, at QVGA and VGA.
TEST_F(PoiPageTest, LeftClosesThePageThatHasTheFocus) {
    for (const HhScreen_S& screen : {HhQvgaScreen(), HhVgaScreen()}) {
        SCOPED_TRACE(screen.IsHighRes() ? "vga" : "qvga");
        ASSERT_NO_FATAL_FAILURE(OpenFrame(screen));
        view_->Model().ShowPOI(Find(u"Pier"));
        bool closed = false;
        factory_.scripts.push_back([&](wxDialog& d) {
            auto& page = as<HtmlViewDlg_C>(d);
            waitForPage(page);
            d.Raise();
            ASSERT_TRUE(waitFor([&] { return wxWindow::FindFocus() == page.PageView()->WebView(); }))
                << "the page has the focus as it opens";
            wxWebView* web = page.PageView()->WebView();
            EXPECT_FLOAT_EQ(screen.IsHighRes() ? 2.0f : 1.0f, web->GetZoomFactor()) << "text at the device's dpi";
            if (screen.IsHighRes()) screenshotScreen(&d, "handheld-poi-page-vga");
            // A tap into the page first: from then on its engine takes the keys.
            wxUIActionSimulator sim;
            sim.MouseMove(web->ClientToScreen(wxPoint(web->GetClientSize().x / 2, web->GetClientSize().y - 5)));
            settlePaint();
            sim.MouseClick();
            settlePaint();
            sim.Char(WXK_LEFT);
            closed = waitFor([&] { return !d.IsShown(); });
        });
        view_->Model().ShowPOIDetails();
        EXPECT_TRUE(closed) << "Left went to the page and closed it";
        CloseFrame();
    }
}

// From the map to the POI's page and back, at QVGA and VGA: the edit link changes a value that
// the page then shows, a note is added, the name edited, and Delete POI on the page takes the
// POI off the map.
TEST_F(PoiPageTest, PageFromTheMapEditNoteAndDelete) {
    for (const HhScreen_S& screen : {HhQvgaScreen(), HhVgaScreen()}) {
        const std::string size = screen.IsHighRes() ? "vga" : "qvga";
        SCOPED_TRACE(size);
        ASSERT_NO_FATAL_FAILURE(OpenFrame(screen));
        kwnPoiRec_S* pier = Find(u"Pier");
        ASSERT_NE(nullptr, pier);
        kwnFieldDefRec_S* phone = Field(u"Phone");
        kwnFieldDefRec_S* stars = Field(u"Stars");
        ASSERT_TRUE(phone && stars);
        view_->Model().ShowPOI(pier);
        ASSERT_TRUE(MapDraws(pier));
        factory_.shown.clear();

        factory_.scripts.push_back([&](wxDialog& d) {
            auto& page = as<HtmlViewDlg_C>(d);
            waitForPage(page);
            EXPECT_TRUE(pageShows(page, u"<span class=POIHdr>Pier</span>"));
            screenshotScreen(&d, "handheld-poi-page-details-" + size);
            // Edit: the tool shows pressed, the page has its links.
            hhguitest::click(page.Tool(hhCmdPageEdit));
            EXPECT_TRUE(page.Tool(hhCmdPageEdit)->IsChecked());
            ASSERT_TRUE(pageShows(page, u"[edit]"));
            waitForPage(page);
            screenshotScreen(&d, "handheld-poi-page-edit-" + size);

            // The Phone's edit link: the field editor, a new number, the page shows it.
            follow(page, POIRecordLink(poiLinkEditField, phone));
            ASSERT_TRUE(waitFor([&] { return pageShows(page, u"tel://555%200100"); }, pageLoadMs)) << "the page shows the new value";
            waitForPage(page);
            screenshotScreen(&d, "handheld-poi-page-edited-" + size);
            // A rating cancelled: the page is not built again.
            const int shown = page.ShownCount();
            follow(page, POIRecordLink(poiLinkEditField, stars));
            ASSERT_TRUE(waitFor([&] { return factory_.shown.size() >= 3; }, pageLoadMs));
            EXPECT_EQ(shown, page.ShownCount());

            // Take Note from the command bar.
            hhguitest::click(page.Tool(hhCmdPageTakeNote));
            EXPECT_TRUE(pageShows(page, u"Fresh fish"));
            // The name's edit link: rename, the type stays.
            follow(page, POIRecordLink(poiLinkEditPoiName, pier));
            ASSERT_TRUE(waitFor([&] { return pageShows(page, u"<span class=POIHdr>Old Pier</span>"); }, pageLoadMs));
            waitForPage(page);

            // Delete POI from the menu: the page closes.
            Menu(&d, hhCmdPageDeletePoi);
            EXPECT_FALSE(d.IsShown());
        });
        factory_.scripts.push_back([&](wxDialog& d) {
            auto& field = as<CInputFieldDlg>(d);
            EXPECT_TRUE(field.SingleLine()->IsShown());
            EXPECT_FALSE(field.RatingButton(5)->IsShown());
            field.SingleLine()->SetValue("555 0100");
            screenshotScreen(&d, "handheld-edit-field-" + size);
            hhguitest::click(d.FindWindow(wxID_OK));
        });
        factory_.scripts.push_back([&](wxDialog& d) {
            auto& field = as<CInputFieldDlg>(d);
            EXPECT_TRUE(field.RatingButton(3)->IsShown());
            EXPECT_EQ("Good", field.RatingButton(3)->GetLabel().utf8_string());
            // Radio buttons, none on for a field without value; a tap (for real) on one turns
            // the others off.
            for (int level = 1; level <= 5; ++level) EXPECT_FALSE(field.RatingButton(level)->GetValue()) << level;
            d.Raise();
            wxUIActionSimulator tap;
            for (const int level : {3, 5}) {
                wxRadioButton* radio = field.RatingButton(level);
                tap.MouseMove(radio->ClientToScreen(wxPoint(8, radio->GetSize().y / 2)));
                settlePaint();
                tap.MouseClick();
                ASSERT_TRUE(waitFor([&] { return field.Model().Rating() == level; })) << level;
                for (int other = 1; other <= 5; ++other) EXPECT_EQ(other == level, field.RatingButton(other)->GetValue());
            }
            screenshotScreen(&d, "handheld-edit-rating-" + size);
            hhguitest::click(d.FindWindow(wxID_CANCEL));
        });
        factory_.scripts.push_back([&](wxDialog& d) {
            auto& note = as<CAddNoteDialog>(d);
            EXPECT_EQ("Note for \"Pier\"", note.Title()->GetLabel().utf8_string());
            note.Edit()->SetValue("Fresh fish");
            screenshotScreen(&d, "handheld-note-" + size);
            hhguitest::click(d.FindWindow(wxID_OK));
        });
        factory_.scripts.push_back([&](wxDialog& d) {
            auto& edit = as<CAddPOIDlg>(d);
            waitFor([&] { return !edit.IsFilling(); });
            EXPECT_EQ("Pier", edit.NameEdit()->GetValue().utf8_string());
            EXPECT_EQ("Place", edit.TypeTree()->GetItemText(edit.TypeTree()->GetSelection()).utf8_string())
                << "the POI's own type";
            screenshotScreen(&d, "handheld-edit-poi-" + size);
            edit.NameEdit()->SetValue("Old Pier");
            hhguitest::click(d.FindWindow(wxID_OK));
        });
        const int32_t id = pier->id;
        Menu(frame_, hhCmdDetails);
        EXPECT_EQ((std::vector<std::string>{"POI", "Edit Field", "Edit Field", "Add Note", "Add POI"}), factory_.shown);
        EXPECT_TRUE(factory_.scripts.empty());
        EXPECT_EQ(nullptr, kwnGetLive<kwnPoiRec_S>(db_, kwnObjPOI, id)) << "deleted";
        EXPECT_EQ(nullptr, view_->Model().Selected()) << "the map let go of it";
        EXPECT_EQ(1u, view_->Model().PaintPlan().pois.size()) << "only Dock is drawn";
        EXPECT_TRUE(prompts_.Messages().empty());

        // The notes summary from the menu, and a new POI from the map's tap-and-hold menu.
        factory_.scripts.push_back([&](wxDialog& d) {
            auto& page = as<HtmlViewDlg_C>(d);
            EXPECT_EQ(nullptr, page.Tool(hhCmdPageEdit)) << "the summary has Back only";
            EXPECT_TRUE(pageShows(page, u"Ferry at 9"));
            waitForPage(page);
            screenshotScreen(&d, "handheld-poi-page-notes-" + size);
            hhguitest::click(page.Tool(hhCmdPageBack));
            EXPECT_FALSE(d.IsShown());
        });
        Menu(frame_, hhCmdNoteSummary);
        HhAddPoiModel_C::NameCounter() = 7;
        factory_.scripts.push_back([&](wxDialog& d) {
            auto& add = as<CAddPOIDlg>(d);
            EXPECT_EQ("Point7", add.NameEdit()->GetValue().utf8_string());
            waitFor([&] { return !add.IsFilling(); });
            add.TypeTree()->SelectItem(add.ItemOf(1));  // "Cafe"
            screenshotScreen(&d, "handheld-add-poi-" + size);
            hhguitest::click(d.FindWindow(wxID_OK));
        });
        Menu(frame_, hhCmdAddPoiOnMap);
        kwnPoiRec_S* made = Find(u"Point7");
        ASSERT_NE(nullptr, made);
        EXPECT_TRUE(MapDraws(made));
        CloseFrame();
    }
}

// A tap on each kind of link of the page, through the real web view: attached files, a picture, a
// sound and a telephone number reach the launcher; a web link too; a record link of another POI,
// a file outside the attachments (a link made to look like one) and a disguised name do not.
TEST_F(PoiPageTest, EveryKindOfLinkOnThePageIsTapped) {
    ASSERT_NO_FATAL_FAILURE(OpenFrame(HhVgaScreen()));
    factory_.RecordingLauncher();
    auto& mgr = mgr_;
    const std::string attach = vuUtf16ToUtf8(mgr.GetAttachFolder().Str());
    ASSERT_FALSE(attach.empty());
    fs::create_directories(attach);
    const std::string outside = folder_.p("secret.txt");
    for (const std::string& f : {attach + "menu card.pdf", attach + "tune.mp3", attach + "invoice\u202Efdp.desktop",
                                 outside}) {
        std::ofstream(f) << "x";
    }
    std::u16string error;
    imgImage_C picture;
    ASSERT_TRUE(picture.Create(400, 300));
    ASSERT_TRUE(imgSaveFile(vuUtf8ToUtf16(attach + "photo.png"), picture.View(), imgFormat_E::Png, error));
    // Opened again, the project lists the files in its attachment folder.
    ASSERT_NO_FATAL_FAILURE(ReopenTour());
    kwnPoiRec_S* pier = Find(u"Pier");
    kwnPoiRec_S* dock = Find(u"Dock");
    kwnTypeRec_S* place = kwnGetPoiType(pier);
    ASSERT_TRUE(pier && dock && place);
    const struct { const char16_t* field; uint8_t code; const char16_t* value; } values[] = {
        {u"Menu", poiFieldFile, u"menu card.pdf"}, {u"Song", poiFieldFile, u"tune.mp3"},
        {u"Photo", poiFieldImage, u"photo.png"},   {u"Bill", poiFieldFile, u"invoice\u202Efdp.desktop"},
        {u"Web", poiFieldURL, u"https://example.org/"},
    };
    for (const auto& v : values) ASSERT_NE(nullptr, kwnNewValue(db_, pier, kwnAddTypeField(db_, v.field, place, v.code), v.value));
    ASSERT_NE(nullptr, kwnNewValue(db_, pier, Field(u"Phone"), u"555 0100"));
    view_->Model().ShowPOI(pier);

    factory_.scripts.push_back([&](wxDialog& d) {
        auto& page = as<HtmlViewDlg_C>(d);
        waitForPage(page);
        // Links another page could hold, added to the page the engine shows.
        const std::string extra = "var p = document.body; p.insertAdjacentHTML('beforeend',"
                                  "'<p><a href=\"poifile://" + outside + "\">outside</a></p>"
                                  "<p><a href=\"addnote://9/" + std::to_string(dock->id) + "\">foreign</a></p>"
                                  "<p><a href=\"Mailto:ann@example.org\">mail</a></p>');";
        ASSERT_TRUE(page.PageView()->WebView()->RunScript(extra));
        EXPECT_TRUE(pageShows(page, u"invoice[U+202E]fdp.desktop")) << "the override is shown, not obeyed";
        struct row { const char* href; std::string opened; };
        const row rows[] = {
            {"menu%20card.pdf", attach + "menu card.pdf"},
            {"tune.mp3", attach + "tune.mp3"},
            {"photo.png", attach + "photo.png"},
            {"tel:", "tel:5550100"},
            {"https:", "https://example.org/"},
            {"Mailto:", "mailto:ann@example.org"},  // as the engine hands it on
            {"invoice", ""},   // refused: its name hides its kind
            {"secret.txt", ""},  // outside the attachments
            {"addnote:", ""},  // another POI's note from this page
        };
        for (const row& r : rows) {
            SCOPED_TRACE(r.href);
            factory_.opened.clear();
            const size_t messages = prompts_.Messages().size();
            const int refused = page.PageView()->RefusedCount();
            ASSERT_TRUE(wxtest::clickPageLink(page.PageView()->WebView(), r.href));
            if (r.opened.empty()) {
                EXPECT_TRUE(waitFor([&] { return page.PageView()->RefusedCount() > refused; }, pageLoadMs));
                EXPECT_TRUE(factory_.opened.empty());
            } else {
                ASSERT_TRUE(waitFor([&] { return !factory_.opened.empty(); }, pageLoadMs));
                EXPECT_EQ(std::vector<std::string>{r.opened}, factory_.opened);
            }
            EXPECT_EQ(messages, prompts_.Messages().size());
        }
        hhguitest::click(page.Tool(hhCmdPageBack));
    });
    Menu(frame_, hhCmdDetails);
    EXPECT_EQ(std::vector<std::string>{"POI"}, factory_.shown) << "no link opened another dialog";
}

// A stranger's project, imported: its POI's page shown and every link on it tapped. No request
// leaves the program (the tripwire that its markup names hears nothing), no script runs, nothing
// outside the project is opened, read or written, and the launcher is given only the project's
// own attachments and a telephone number.
TEST_F(PoiPageTest, AHostileProjectStaysInert) {
    tripwire::netTripwire_C net;
    ASSERT_TRUE(net.Ok());
    const std::string outside = folder_.p("outside") + "/";
    fs::create_directories(outside);
    std::ofstream(outside + "secret.txt") << "secret";
    const std::u16string archive = folder_.w("Trap.bwm");
    ASSERT_NO_FATAL_FAILURE(hostile::makeArchive(folder_.folder("stranger"), archive, net.Address(), outside));
    tripwire::folderWatch_C watch(outside);
    ASSERT_TRUE(watch.Ok());

    ASSERT_NO_FATAL_FAILURE(MakeFrame(HhVgaScreen()));
    factory_.RecordingLauncher();
    auto& mgr = mgr_;
    PrjErr err = -1;
    const vuWString_C name = mgr.ImportPrj(archive, err);
    ASSERT_FALSE(name.IsEmpty()) << err;
    ASSERT_NE(nullptr, mgr.OpenPrj(name.Str(), err));
    db_ = mgr.GetPrjDBHandle()->db.get();
    view_->Model().SetProject(mgr.GetPrjDBHandle());
    view_->Model().OpenMap(HhFindPrjMap(mgr.GetPrjDBHandle(), hostile::mapName));
    kwnPoiRec_S* poi = nullptr;
    for (int32_t id = 1; id < 100 && !poi; ++id) {
        auto* p = kwnGetLive<kwnPoiRec_S>(db_, kwnObjPOI, id);
        if (p && p->fName && std::u16string_view(p->fName).starts_with(hostile::poiNameStart)) poi = p;
    }
    ASSERT_NE(nullptr, poi);
    view_->Model().ShowPOI(poi);
    const std::string attach = vuUtf16ToUtf8(mgr.GetAttachFolder().Str());

    int clicked = 0;
    factory_.scripts.push_back([&](wxDialog& d) {
        auto& page = as<HtmlViewDlg_C>(d);
        waitForPage(page);
        wxWebView* web = page.PageView()->WebView();
        EXPECT_NE(hostile::ranTitle, web->GetCurrentTitle());
        // After each link, a link of an unknown scheme that the test adds: once the page refused
        // it, the tap before it has had its effect. A link whose editor the test leaves without
        // an answer (the POI's own note) shows the page anew: the test waits for the new page's
        // load and adds its link again.
        int sentinelOn = -1;  // the page (by ShownCount) that holds the sentinel
        const auto ready = [&] {
            if (page.ShownCount() == sentinelOn) return;
            ASSERT_TRUE(waitFor([&] {
                wxString state;
                return !web->IsBusy() && web->RunScript("document.getElementById('sentinel') ? 'old' : document.readyState", &state) &&
                       state == "complete";
            }, pageLoadMs));
            ASSERT_TRUE(web->RunScript("document.body.insertAdjacentHTML('afterbegin',"
                                       "'<p><a id=sentinel href=\"sentinel:done\">sentinel</a></p>');"));
            sentinelOn = page.ShownCount();
        };
        ASSERT_NO_FATAL_FAILURE(ready());
        const int links = wxtest::pageLinkCount(web) - 1;
        EXPECT_GE(links, 5) << "the page's attachments, picture, sound and telephone are links";
        for (int i = 1; i <= links; ++i) {
            ASSERT_NO_FATAL_FAILURE(ready());
            SCOPED_TRACE(wxtest::pageLinkHref(web, i));
            const int refused = page.PageView()->RefusedCount();
            const int shown = page.ShownCount();
            EXPECT_TRUE(wxtest::clickPageLinkAt(web, i));
            ++clicked;
            wxtest::clickPageLink(web, "sentinel:");
            EXPECT_TRUE(waitFor([&] { return page.PageView()->RefusedCount() > refused || page.ShownCount() != shown; },
                                pageLoadMs));
        }
        EXPECT_NE(hostile::ranTitle, web->GetCurrentTitle());
        hhguitest::click(page.Tool(hhCmdPageBack));
    });
    Menu(frame_, hhCmdDetails);
    EXPECT_GE(clicked, 8);
    EXPECT_EQ(0, net.Connections()) << "no request left the program";
    EXPECT_EQ(std::vector<std::string>{}, watch.Touched()) << "nothing outside the project was opened";
    EXPECT_FALSE(factory_.opened.empty()) << "the project's own sound opens";
    for (const std::string& target : factory_.opened) {
        EXPECT_TRUE(target.starts_with(attach) || target.starts_with("tel:"))
            << target << ": only the project's attachments and a number";
    }
}

// A 20000 x 20000 picture (50 kB on disk, 1.2 GB decoded) as a page picture and as the type's
// icon, shown in the page of a POI after an ordinary page in the same view (the POI given the
// type, then the edit page): the page names the picture as a link and shows the default icon, and
// the web engine's processes stay under 300 MB above what they held with the ordinary page.
TEST_F(PoiPageTest, AHugePictureAndIconKeepTheWebProcessSmall) {
    ASSERT_NO_FATAL_FAILURE(OpenFrame(HhVgaScreen()));
    auto& mgr = mgr_;
    const std::string attach = vuUtf16ToUtf8(mgr.GetAttachFolder().Str());
    const std::string icons = vuUtf16ToUtf8(mgr.GetPrjFolder().Str()) + "icon/";
    fs::create_directories(attach);
    fs::create_directories(icons);
    ASSERT_TRUE(hugepic::writeHugePng(attach + "huge.png", 20000, 20000));
    ASSERT_TRUE(hugepic::writeHugePng(icons + "Huge.png", 20000, 20000));
    // Opened again, the project lists the icon and the attachment.
    ASSERT_NO_FATAL_FAILURE(ReopenTour());
    kwnPoiRec_S* pier = Find(u"Pier");
    ASSERT_NE(nullptr, pier);
    view_->Model().ShowPOI(pier);

    bool measured = false;
    factory_.scripts.push_back([&](wxDialog& d) {
        auto& page = as<HtmlViewDlg_C>(d);
        wxWebView* web = page.PageView()->WebView();
        const auto shownWhole = [&] {
            waitForPage(page);
            EXPECT_TRUE(waitFor([&] { return wxtest::pagePicturesDone(web); }, pageLoadMs));
        };
        ASSERT_NO_FATAL_FAILURE(shownWhole());
        const std::map<int, long> before = webmem::webProcessPeaksKb();
        ASSERT_FALSE(before.empty()) << "the page's web process is found";

        kwnTypeRec_S* tower = kwnNewType(db_, nullptr, u"Tower", u"Huge");
        ASSERT_NE(nullptr, tower);
        ASSERT_TRUE(kwnChangePoiType(tower, pier));
        ASSERT_NE(nullptr, kwnNewValue(db_, pier, kwnAddTypeField(db_, u"Plan", tower, poiFieldImage), u"huge.png"));
        const int shown = page.ShownCount();
        const int loaded = page.PageView()->LoadedCount();
        hhguitest::click(page.Tool(hhCmdPageEdit));
        ASSERT_EQ(shown + 1, page.ShownCount()) << "the edit page shows the POI as it is now";
        ASSERT_TRUE(waitFor([&] { return page.PageView()->LoadedCount() > loaded; }, pageLoadMs));
        ASSERT_NO_FATAL_FAILURE(shownWhole());
        EXPECT_EQ(1, wxtest::pageLinksTo(web, "huge.png")) << "the picture is named, not shown";
        EXPECT_EQ("", wxtest::pagePicturesOver(web, 4096)) << "no picture of the page is larger than a page picture may be";
        EXPECT_LT(webmem::reportPeakGrowthKb(before, "a huge page picture and icon"), webmem::hugePictureGrowthMaxKb);
        measured = true;
        hhguitest::click(page.Tool(hhCmdPageBack));
    });
    Menu(frame_, hhCmdDetails);
    EXPECT_TRUE(measured);
}

// Details from the search, Delete POI on the page: the search's list no longer holds the POI
// and the map view's selection let go of it.
TEST_F(PoiPageTest, DeleteFromThePageOfASearch) {
    ASSERT_NO_FATAL_FAILURE(OpenFrame(HhQvgaScreen()));
    kwnPoiRec_S* pier = Find(u"Pier");
    ASSERT_NE(nullptr, pier);
    view_->Model().ShowPOI(pier);
    factory_.scripts.push_back([&](wxDialog& d) {
        auto& search = as<CNameListDialog>(d);
        ASSERT_EQ(2, search.List()->GetItemCount());
        EXPECT_EQ("Pier", search.List()->GetItemText(1).utf8_string());
        search.List()->SetItemState(1, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
        hhguitest::click(d.FindWindow(CNameListDialog::idDetails));
        ASSERT_EQ(1, search.List()->GetItemCount()) << "the deleted POI left the list";
        EXPECT_EQ("Dock", search.List()->GetItemText(0).utf8_string());
        hhguitest::click(d.FindWindow(wxID_CANCEL));
    });
    factory_.scripts.push_back([&](wxDialog& d) { Menu(&d, hhCmdPageDeletePoi); });
    Menu(frame_, hhCmdSearch);
    EXPECT_EQ((std::vector<std::string>{"Search", "POI"}), factory_.shown);
    EXPECT_EQ(nullptr, view_->Model().Selected());
    EXPECT_EQ(nullptr, Find(u"Pier"));
}

// A project without any type: Take Note says why and opens nothing.
TEST_F(PoiPageTest, NoTypeNoNote) {
    ASSERT_NO_FATAL_FAILURE(OpenFrame(HhQvgaScreen()));
    kwnPoiRec_S* dock = Find(u"Dock");
    ASSERT_NE(nullptr, dock);
    kwnObjList_S roots;
    kwnGetChildObjs(db_, kwnObjTypeD, &roots, kwnObjTypeD, 0);
    for (kwnRec_S* type : kwnListRecs(roots)) ASSERT_TRUE(kwnDeleteType(static_cast<kwnTypeRec_S*>(type)));
    view_->Model().ShowPOI(dock);
    Menu(frame_, hhCmdTakeNote);
    EXPECT_TRUE(factory_.shown.empty());
    ASSERT_EQ(1u, prompts_.Messages().size());
    EXPECT_EQ(std::u16string(hhNoNoteTypeText), prompts_.Messages()[0]);
}

}  // namespace
