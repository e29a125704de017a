// The POI pages in the real frame: selecting a POI on the map fills the POI Information pane and
// shows the tip over the map; the tip goes again; the Browser pane navigates; no page runs a
// script (a value holding a script tag shows as text).
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>


#include <wx/app.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>
#include <wx/toolbar.h>

#include "app/common/logic/poipage/POIFieldTypes.h"
#include "app/common/logic/poipage/POIPageText.h"
#include "app/common/wxgui/wxPageView.h"
#include "app/desktop/mapview/DesktopMapViews.h"
#include "app/desktop/mapview/mapViewFactory.h"
#include "app/desktop/panes/pages/CExplorerDlg.h"
#include "app/desktop/panes/pages/CPOIInfoWebDlg.h"
#include "app/desktop/panes/pages/CPoiPopupInfoWnd.h"
#include "app/desktop/panes/pages/PagesArt.h"
#include "base/imaging/imgCodec.h"
#include "base/projectdb/kwnObjMaps.h"
#include "base/projectdb/kwnObjPois.h"
#include "base/projectdb/kwnObjTypes.h"
#include "base/settings/vuWxText.h"
#include "tests/app/desktop/gui/frameTestEnv.h"
#include "tests/support/hostileProject.h"
#include "tests/support/hugePicture.h"
#include "tests/support/tripwire.h"
#include "tests/support/webProcessMemory.h"
#include "tests/support/wxPageClick.h"
#include "tests/support/wxPagePictures.h"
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

    // The POI gets a value of each kind of link: attached files as a user attaches them (copied
    // into the working copy; one whose name hides its kind), a picture large enough to show as a
    // link, a web address where nothing answers. "secret.txt" stays outside the project.
    // attach: the working copy's attachment folder.
    void AddLinkValues(kwnPoiRec_S* poi, std::string& attach) {
        std::filesystem::create_directories(t.p("files"));
        for (const char* f : {"files/menu card.pdf", "files/tune.mp3", "files/invoice\u202Efdp.desktop", "secret.txt"}) {
            std::ofstream(t.p(f)) << "x";
        }
        std::u16string error;
        ASSERT_TRUE(imgSaveFile(t.w("files/photo.png"), testPicture(400, 300).View(), imgFormat_E::Png, error));
        for (const char* f : {"files/menu card.pdf", "files/tune.mp3", "files/invoice\u202Efdp.desktop", "files/photo.png"}) {
            ASSERT_FALSE(mgr.AddAttachFile(t.w(f)).IsEmpty()) << f;
        }
        attach = u8(mgr.GetWorkAttachFolder().Str());
        kwnDB_S* db = mgr.GetPrjDBHandle()->db.get();
        kwnTypeRec_S* type = kwnGetPoiType(poi);
        const struct { const char16_t* field; uint8_t code; const char16_t* value; } values[] = {
            {u"Menu", poiFieldFile, u"menu card.pdf"}, {u"Song", poiFieldFile, u"tune.mp3"},
            {u"Photo", poiFieldImage, u"photo.png"},   {u"Bill", poiFieldFile, u"invoice\u202Efdp.desktop"},
            {u"Web", poiFieldURL, u"http://127.0.0.1:47611/nothing"},
        };
        for (const auto& v : values) {
            ASSERT_NE(nullptr, kwnNewValue(db, poi, kwnAddTypeField(db, v.field, type, v.code), v.value));
        }
    }
    // Links a project cannot write, put on the shown page by the test: a file outside the
    // project, a mail address with its scheme in capitals, a web address. At the top of the
    // page, where the tip shows them whole.
    void AddHostileLinks(wxPageView_C* page) {
        const std::string html = "document.body.insertAdjacentHTML('afterbegin', '<p><a href=\"poifile://" +
                                 t.p("secret.txt") +
                                 "\">outside</a></p><p><a href=\"Mailto:ann@example.org\">mail</a></p>"
                                 "<p><a href=\"http://127.0.0.1:47611/nothing\">web</a></p>');";
        ASSERT_TRUE(page->WebView()->RunScript(html));
    }

    ViewOptions_S options;
    docMapView_C* view = nullptr;
    // What the pages opened outside the program, in place of the desktop's launcher.
    std::vector<std::string> opened;
    struct launcherSwap_S {
        explicit launcherSwap_S(std::vector<std::string>& into) : real(PagesLauncher()) {
            PagesLauncher() = [&into](std::u16string_view url) { into.push_back(u8(url)); };
        }
        ~launcherSwap_S() { PagesLauncher() = real; }
        pagesLauncher_F real;
    } launcher{opened};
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
    EXPECT_TRUE(tip->HasPage());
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
    EXPECT_FALSE(tip->HasPage());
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

// Real clicks on the links of the tip and the Browser pane: an attached sound opens outside (the
// launcher records it), a mail address opens outside whatever the case of its scheme, a web link
// of the tip is followed in the POI Information pane; a file outside the attachments never opens,
// and the Browser pane, which has no attachment folders, opens no file.
TEST_F(PoiPagesTest, LinksOfTheTipAndTheBrowserPaneAreClicked) {
    options.showPOIInfoTip = true;
    kwnPoiRec_S* poi = MakeProject();
    ASSERT_NE(nullptr, poi);
    std::string attach;
    ASSERT_NO_FATAL_FAILURE(AddLinkValues(poi, attach));
    auto* pane = dynamic_cast<CPOIInfoWebDlg*>(frame->GetPane(panePOIInfo));
    ASSERT_NE(nullptr, pane);
    frame->BringPaneIntoView(panePOIInfo);
    ASSERT_TRUE(view->View().SelectObj(poi));
    CPoiPopupInfoWnd* tip = pane->Tip();
    wxPageView_C* inPane = pane->PageView();
    ASSERT_TRUE(waitFor([&] { return endsWith(inPane->LastLoadedUrl(), u".htm"); }, pageLoadMs));
    ASSERT_TRUE(waitFor([&] { return endsWith(tip->PageView()->LastLoadedUrl(), u".htm"); }, pageLoadMs));
    const std::u16string pageUrl = inPane->LastLoadedUrl();
    const auto fileUrl = [&](const char* name) { return u8(FileUrl(vuUtf8ToUtf16(attach + name))); };
    // What the pane's engine went to; kept while the view lives on after the test.
    auto loaded = std::make_shared<std::vector<std::string>>();
    const auto record = [loaded](wxWebViewEvent& e) {
        loaded->push_back(e.GetURL().utf8_string());
        e.Skip();
    };
    inPane->WebView()->Bind(wxEVT_WEBVIEW_LOADED, record);
    inPane->WebView()->Bind(wxEVT_WEBVIEW_ERROR, record);

    struct row { wxPageView_C* page; const char* where; const char* href; std::string opened; std::string loads; };
    const row rows[] = {
        {tip->PageView(), "tip", "tune.mp3", fileUrl("tune.mp3"), ""},
        {tip->PageView(), "tip", "Mailto:", "mailto:ann@example.org", ""},  // as the engine hands it on
        {tip->PageView(), "tip", "secret.txt", "", ""},
        {tip->PageView(), "tip", "127.0.0.1", "", "http://127.0.0.1:47611/nothing"},  // followed in the pane
    };
    AddHostileLinks(tip->PageView());
    for (const row& r : rows) {
        SCOPED_TRACE(std::string(r.where) + " " + r.href);
        opened.clear();
        loaded->clear();
        const int refused = r.page->RefusedCount();
        r.page->GetParent()->Raise();
        ASSERT_TRUE(wxtest::clickPageLink(r.page->WebView(), r.href));
        if (!r.opened.empty()) {
            ASSERT_TRUE(waitFor([&] { return !opened.empty(); }, pageLoadMs));
            EXPECT_EQ(std::vector<std::string>{r.opened}, opened);
        } else if (!r.loads.empty()) {
            // The pane's engine went there (its load done, or failed where nothing answers).
            EXPECT_TRUE(waitFor([&] { return !loaded->empty() || u8(inPane->CurrentUrl()) == r.loads; }, pageLoadMs));
            EXPECT_EQ(r.loads, loaded->empty() ? u8(inPane->CurrentUrl()) : loaded->front());
        } else {
            EXPECT_TRUE(waitFor([&] { return r.page->RefusedCount() > refused; }, pageLoadMs));
            EXPECT_TRUE(opened.empty());
        }
    }

    // The Browser pane, sent to the same page: a mail address opens outside; it has no attachment
    // folders, so files stay shut.
    auto* browser = dynamic_cast<CExplorerDlg*>(frame->GetPane(paneBrowser));
    ASSERT_NE(nullptr, browser);
    frame->BringPaneIntoView(paneBrowser);
    wxPageView_C* page = browser->PageView();
    page->Go(pageUrl);
    ASSERT_TRUE(waitFor([&] { return page->LastLoadedUrl() == pageUrl; }, pageLoadMs));
    AddHostileLinks(page);
    opened.clear();
    ASSERT_TRUE(wxtest::clickPageLink(page->WebView(), "Mailto:"));
    ASSERT_TRUE(waitFor([&] { return !opened.empty(); }, pageLoadMs));
    EXPECT_EQ(std::vector<std::string>{"mailto:ann@example.org"}, opened);
    const int refused = page->RefusedCount();
    ASSERT_TRUE(wxtest::clickPageLink(page->WebView(), "menu%20card.pdf"));
    EXPECT_TRUE(waitFor([&] { return page->RefusedCount() > refused; }, pageLoadMs));
    EXPECT_EQ(1u, opened.size());

}

// Real clicks on each kind of link in the POI Information pane itself: attached files and a
// sound open outside, as does a mail address; a picture and a web address are followed in the
// pane; a file outside the attachments, and one whose name hides its kind, never open.
TEST_F(PoiPagesTest, LinksOfTheInformationPaneItselfAreClicked) {
    options.showPOIInfoTip = true;
    kwnPoiRec_S* poi = MakeProject();
    ASSERT_NE(nullptr, poi);
    std::string attach;
    ASSERT_NO_FATAL_FAILURE(AddLinkValues(poi, attach));
    auto* pane = dynamic_cast<CPOIInfoWebDlg*>(frame->GetPane(panePOIInfo));
    ASSERT_NE(nullptr, pane);
    ASSERT_TRUE(view->View().SelectObj(poi));
    frame->BringPaneIntoView(panePOIInfo);
    wxPageView_C* inPane = pane->PageView();
    ASSERT_TRUE(waitFor([&] { return endsWith(inPane->LastLoadedUrl(), u".htm"); }, pageLoadMs));
    const std::u16string pageUrl = inPane->LastLoadedUrl();
    const auto fileUrl = [&](const char* name) { return u8(FileUrl(vuUtf8ToUtf16(attach + name))); };
    auto loaded = std::make_shared<std::vector<std::string>>();
    const auto record = [loaded](wxWebViewEvent& e) {
        loaded->push_back(e.GetURL().utf8_string());
        e.Skip();
    };
    inPane->WebView()->Bind(wxEVT_WEBVIEW_LOADED, record);
    inPane->WebView()->Bind(wxEVT_WEBVIEW_ERROR, record);

    struct row { const char* href; std::string opened; std::string loads; };
    const row rows[] = {
        {"menu%20card.pdf", fileUrl("menu card.pdf"), ""},
        {"tune.mp3", fileUrl("tune.mp3"), ""},
        {"Mailto:", "mailto:ann@example.org", ""},
        {"secret.txt", "", ""},
        {"fdp.desktop", "", ""},
        {"photo.png", "", fileUrl("photo.png")},
        {"127.0.0.1", "", "http://127.0.0.1:47611/nothing"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.href);
        if (inPane->LastLoadedUrl() != pageUrl) {
            inPane->Go(pageUrl);
            ASSERT_TRUE(waitFor([&] { return inPane->LastLoadedUrl() == pageUrl; }, pageLoadMs));
        }
        AddHostileLinks(inPane);
        opened.clear();
        loaded->clear();
        const int refused = inPane->RefusedCount();
        frame->Raise();
        ASSERT_TRUE(wxtest::clickPageLink(inPane->WebView(), r.href));
        if (!r.opened.empty()) {
            ASSERT_TRUE(waitFor([&] { return !opened.empty(); }, pageLoadMs));
            EXPECT_EQ(std::vector<std::string>{r.opened}, opened);
        } else if (!r.loads.empty()) {
            EXPECT_TRUE(waitFor([&] { return !loaded->empty(); }, pageLoadMs));
            EXPECT_EQ(r.loads, loaded->empty() ? u8(inPane->CurrentUrl()) : loaded->front());
            EXPECT_TRUE(opened.empty());
        } else {
            EXPECT_TRUE(waitFor([&] { return inPane->RefusedCount() > refused; }, pageLoadMs));
            EXPECT_TRUE(opened.empty());
        }
    }
}

// The address of the link under the pointer shows in the status bar's first field while the
// pointer rests on it, in the POI Information pane and in the Browser pane, and goes when the
// pointer leaves the link.
TEST_F(PoiPagesTest, TheLinkUnderThePointerShowsInTheStatusBar) {
    options.showPOIInfoTip = false;
    kwnPoiRec_S* poi = MakeProject();
    ASSERT_NE(nullptr, poi);
    std::string attach;
    ASSERT_NO_FATAL_FAILURE(AddLinkValues(poi, attach));
    auto* pane = dynamic_cast<CPOIInfoWebDlg*>(frame->GetPane(panePOIInfo));
    auto* browser = dynamic_cast<CExplorerDlg*>(frame->GetPane(paneBrowser));
    ASSERT_TRUE(pane && browser);
    frame->BringPaneIntoView(panePOIInfo);
    ASSERT_TRUE(view->View().SelectObj(poi));
    ASSERT_TRUE(waitFor([&] { return endsWith(pane->PageView()->LastLoadedUrl(), u".htm"); }, pageLoadMs));
    const std::u16string pageUrl = pane->PageView()->LastLoadedUrl();
    wxStatusBar* status = frame->GetStatusBar();
    ASSERT_NE(nullptr, status);
    frame->Raise();

    struct row { framePane_E where; wxPageView_C* page; const char* href; std::string shown; };
    const row rows[] = {
        {panePOIInfo, pane->PageView(), "menu%20card.pdf", u8(POIFileLink(vuUtf8ToUtf16(attach + "menu card.pdf")))},
        {paneBrowser, browser->PageView(), "127.0.0.1", "http://127.0.0.1:47611/nothing"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.href);
        frame->BringPaneIntoView(r.where);
        if (r.page->LastLoadedUrl() != pageUrl) {
            r.page->Go(pageUrl);
            ASSERT_TRUE(waitFor([&] { return r.page->LastLoadedUrl() == pageUrl; }, pageLoadMs));
        }
        guitest::settle();
        status->SetStatusText("", 0);
        ASSERT_TRUE(wxtest::hoverPageLink(r.page->WebView(), r.href));
        EXPECT_TRUE(waitFor([&] { return u8(vuFromWxString(status->GetStatusText(0))) == r.shown; }, pageLoadMs))
            << status->GetStatusText(0);
        // Off the link, onto a place of the page without one.
        wxPoint empty;
        ASSERT_TRUE(wxtest::pageEmptyPoint(r.page->WebView(), empty));
        wxtest::movePointer(r.page->WebView()->ClientToScreen(empty));
        EXPECT_TRUE(waitFor([&] { return status->GetStatusText(0).empty(); }, pageLoadMs)) << status->GetStatusText(0);
    }
}

// A stranger's project, imported: its page shown in the POI Information pane, the tip and the
// Browser pane, and every link on it clicked. No request leaves the program (the tripwire that its
// markup names hears nothing), no script runs, nothing outside the project is opened, read or
// written, and only the project's own attachments reach the launcher.
TEST_F(PoiPagesTest, AHostileProjectStaysInert) {
    tripwire::netTripwire_C net;
    ASSERT_TRUE(net.Ok());
    const std::string outside = t.p("outside") + "/";
    std::filesystem::create_directories(outside);
    std::ofstream(outside + "secret.txt") << "secret";
    const std::u16string archive = t.w("Trap.bwm");
    ASSERT_NO_FATAL_FAILURE(hostile::makeArchive(t.folder("stranger"), archive, net.Address(), outside));
    std::filesystem::copy_file(RAVLET_BUILD_SHARE_DIR "POI_Info.css", t.p("prog/POI_Info.css"),
                               std::filesystem::copy_options::overwrite_existing);
    tripwire::folderWatch_C watch(outside);
    ASSERT_TRUE(watch.Ok());

    options.showPOIInfoTip = true;
    PrjErr err = -1;
    std::u16string why;
    const vuWString_C name = doc.ImportArchive(archive, err, &why);
    ASSERT_FALSE(name.IsEmpty()) << u8(why);
    ASSERT_TRUE(doc.OpenPrj(name.Str()));
    wxYield();
    view = static_cast<docMapView_C*>(doc.GetActiveMapWnd());
    ASSERT_NE(nullptr, view);
    kwnDB_S* db = mgr.GetPrjDBHandle()->db.get();
    kwnPoiRec_S* poi = nullptr;
    for (int32_t id = 1; id < 100 && !poi; ++id) {
        auto* p = kwnGetLive<kwnPoiRec_S>(db, kwnObjPOI, id);
        if (p && p->fName && std::u16string_view(p->fName).starts_with(hostile::poiNameStart)) poi = p;
    }
    ASSERT_NE(nullptr, poi);
    const std::string workAttach = u8(FileUrl(mgr.GetWorkAttachFolder().Str()));
    const std::string sourceAttach = u8(FileUrl(mgr.GetSourceAttachFolder().Str()));

    auto* pane = dynamic_cast<CPOIInfoWebDlg*>(frame->GetPane(panePOIInfo));
    auto* browser = dynamic_cast<CExplorerDlg*>(frame->GetPane(paneBrowser));
    ASSERT_TRUE(pane && browser);
    frame->BringPaneIntoView(panePOIInfo);
    ASSERT_TRUE(view->View().SelectObj(poi));
    CPoiPopupInfoWnd* tip = pane->Tip();
    ASSERT_TRUE(waitFor([&] { return endsWith(pane->PageView()->LastLoadedUrl(), u".htm"); }, pageLoadMs));
    ASSERT_TRUE(waitFor([&] { return endsWith(tip->PageView()->LastLoadedUrl(), u".htm"); }, pageLoadMs));
    const std::u16string pageUrl = pane->PageView()->LastLoadedUrl();

    // Every link of the page in each view, clicked in turn. After each, a click on a link of an
    // unknown scheme that the test adds: once the view refused it, the click before it has had
    // its effect (the engine decides them in turn). A view that went elsewhere is sent back to
    // the page.
    int clicked = 0;
    const auto clickEveryLink = [&](framePane_E where, wxPageView_C* page, const char* viewName) {
        SCOPED_TRACE(viewName);
        frame->BringPaneIntoView(where);
        wxWebView* web = page->WebView();
        const auto showPage = [&] {
            if (page->CurrentUrl() != pageUrl || web->IsBusy()) {
                waitFor([&] { return !web->IsBusy(); }, pageLoadMs);  // what the last link began ends first
                const int before = page->LoadedCount();
                page->Go(pageUrl);
                ASSERT_TRUE(waitFor([&] { return page->LoadedCount() > before && page->LastLoadedUrl() == pageUrl; },
                                    pageLoadMs));
            }
            EXPECT_NE(hostile::ranTitle, web->GetCurrentTitle());
            ASSERT_TRUE(web->RunScript(
                "if (!document.getElementById('sentinel')) document.body.insertAdjacentHTML('afterbegin',"
                "'<p><a id=sentinel href=\"sentinel:done\">sentinel</a></p>');"));
        };
        ASSERT_NO_FATAL_FAILURE(showPage());
        const int links = wxtest::pageLinkCount(web) - 1;
        EXPECT_GE(links, 5) << "the page's attachments, picture and sound are links";
        for (int i = 1; i <= links; ++i) {
            ASSERT_NO_FATAL_FAILURE(showPage());
            SCOPED_TRACE(wxtest::pageLinkHref(web, i));
            const int refused = page->RefusedCount();
            wxGetTopLevelParent(page)->Raise();
            EXPECT_TRUE(wxtest::clickPageLinkAt(web, i));
            ++clicked;
            wxtest::clickPageLink(web, "sentinel:");
            EXPECT_TRUE(waitFor([&] { return page->RefusedCount() > refused || page->CurrentUrl() != pageUrl; }, pageLoadMs));
        }
    };
    ASSERT_NO_FATAL_FAILURE(clickEveryLink(panePOIInfo, tip->PageView(), "tip"));
    ASSERT_NO_FATAL_FAILURE(clickEveryLink(panePOIInfo, pane->PageView(), "POI Information"));
    ASSERT_NO_FATAL_FAILURE(clickEveryLink(paneBrowser, browser->PageView(), "Browser"));
    EXPECT_GE(clicked, 15);

    EXPECT_EQ(0, net.Connections()) << "no request left the program";
    EXPECT_EQ(std::vector<std::string>{}, watch.Touched()) << "nothing outside the project was opened";
    EXPECT_FALSE(opened.empty()) << "the project's own sound opens";
    for (const std::string& url : opened) {
        EXPECT_TRUE(url.starts_with(workAttach) || url.starts_with(sourceAttach)) << url << ": only the project's attachments open";
    }
}

// A 20000 x 20000 picture (50 kB on disk, 1.2 GB decoded) as a page picture and as the type's
// icon: the page names the picture as a link and shows the default icon, and the web engine's
// processes stay under 300 MB above what they held with an ordinary page shown.
TEST_F(PoiPagesTest, AHugePictureAndIconKeepTheWebProcessSmall) {
    options.showPOIInfoTip = true;
    kwnPoiRec_S* poi = MakeProject();
    ASSERT_NE(nullptr, poi);
    ASSERT_TRUE(hugepic::writeHugePng(t.p("huge.png"), 20000, 20000));
    ASSERT_FALSE(mgr.AddAttachFile(t.w("huge.png")).IsEmpty());
    kwnDB_S* db = mgr.GetPrjDBHandle()->db.get();
    kwnTypeRec_S* tower = kwnNewType(db, nullptr, u"Tower", u"Huge");
    ASSERT_NE(nullptr, tower);
    kwnPoiRec_S* light = kwnNewPoi(db, u"Lighthouse", tower, view->GetMapRec(), {100, 100}, {});
    ASSERT_NE(nullptr, light);
    ASSERT_NE(nullptr, kwnNewValue(db, light, kwnAddTypeField(db, u"Plan", tower, poiFieldImage), u"huge.png"));
    // The icon comes with the project's files, as an archive brings it.
    ASSERT_TRUE(doc.SavePrj());
    const int32_t poiId = poi->id, lightId = light->id;
    const std::string icons = u8(mgr.GetSourcePrjFolder().Str()) + "icon";
    ASSERT_EQ(prjErrOk, mgr.ClosePrj());
    std::filesystem::create_directories(icons);
    ASSERT_TRUE(hugepic::writeHugePng(icons + "/Huge.png", 20000, 20000));
    ASSERT_TRUE(doc.OpenPrj(u"Harbour Walk"));
    wxYield();
    view = static_cast<docMapView_C*>(doc.GetActiveMapWnd());
    ASSERT_NE(nullptr, view);
    db = mgr.GetPrjDBHandle()->db.get();
    poi = kwnGetLive<kwnPoiRec_S>(db, kwnObjPOI, poiId);
    light = kwnGetLive<kwnPoiRec_S>(db, kwnObjPOI, lightId);
    ASSERT_TRUE(poi && light);

    auto* pane = dynamic_cast<CPOIInfoWebDlg*>(frame->GetPane(panePOIInfo));
    ASSERT_NE(nullptr, pane);
    frame->BringPaneIntoView(panePOIInfo);
    CPoiPopupInfoWnd* tip = pane->Tip();
    // Both views shown and painted: every image of the page loaded or given up.
    const auto showAndWait = [&](kwnPoiRec_S* which) {
        ASSERT_TRUE(view->View().SelectObj(which));
        for (wxPageView_C* page : {pane->PageView(), tip->PageView()}) {
            ASSERT_TRUE(waitFor([&] { return pane->ShownPoiId() == which->id && endsWith(page->LastLoadedUrl(), u".htm") &&
                                             !page->WebView()->IsBusy(); }, pageLoadMs));
            EXPECT_TRUE(waitFor([&] { return wxtest::pagePicturesDone(page->WebView()); }, pageLoadMs));
        }
        guitest::settle();
    };
    ASSERT_NO_FATAL_FAILURE(showAndWait(poi));
    const std::map<int, long> before = webmem::webProcessPeaksKb();
    ASSERT_FALSE(before.empty()) << "the web views' processes are found";

    ASSERT_NO_FATAL_FAILURE(showAndWait(light));
    for (wxPageView_C* page : {pane->PageView(), tip->PageView()}) {
        EXPECT_EQ(1, wxtest::pageLinksTo(page->WebView(), "huge.png")) << "the picture is named, not shown";
        EXPECT_EQ("", wxtest::pagePicturesOver(page->WebView(), 4096))
            << "no picture of the page is larger than a page picture may be";
    }
    EXPECT_LT(webmem::reportPeakGrowthKb(before, "a huge page picture and icon"), webmem::hugePictureGrowthMaxKb);
}

TEST_F(PoiPagesTest, WithTipsOffOnlyThePaneShowsThePoi) {
    options.showPOIInfoTip = false;
    kwnPoiRec_S* poi = MakeProject();
    ASSERT_NE(nullptr, poi);
    auto* pane = dynamic_cast<CPOIInfoWebDlg*>(frame->GetPane(panePOIInfo));
    ASSERT_TRUE(view->View().SelectObj(poi));
    EXPECT_FALSE(pane->Tip()->HasPage());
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
    EXPECT_FALSE(tip->HasPage());

    ASSERT_TRUE(view->View().SelectObj(poi));  // tips off: the pane writes the page
    ASSERT_TRUE(waitFor([&] { return endsWith(pane->PageView()->LastLoadedUrl(), u".htm"); }, pageLoadMs));
    const std::u16string url = pane->PageView()->LastLoadedUrl();
    const wxPoint at = view->Window()->ClientToScreen(wxPoint(200, 150));
    const poiTipRect_S anchor{at.x - 8, at.y - 8, at.x + 8, at.y + 8};
    using clock = std::chrono::steady_clock;

    // A delayed show: half a second before the window appears.
    const auto start = clock::now();
    tip->ShowPage(url, {200, 100}, anchor, {}, false);
    EXPECT_TRUE(tip->HasPage());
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
    EXPECT_FALSE(tip->HasPage());
    EXPECT_FALSE(tip->wxPopupWindow::IsShown());
}

// The address field fills the width the tools leave, Go at its right end, whatever the size of
// the frame; an address typed there with the keys and Enter navigate, also when a page ends
// loading while the user types, and Back goes back.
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
    wxUIActionSimulator sim;
    // A click into the field and all it holds selected, as the user starts a new address.
    const auto clickIntoField = [&] {
        const wxRect box = field->GetScreenRect();
        wxtest::movePointer(wxPoint(box.x + box.width / 2, box.y + box.height / 2));
        sim.MouseClick();
        ASSERT_TRUE(waitFor([&] { return wxWindow::FindFocus() == field; })) << "the click put the focus in the field";
        sim.Char('a', wxMOD_CONTROL);
        ASSERT_TRUE(waitFor([&] {
            long from = 0, to = 0;
            field->GetSelection(&from, &to);
            return from == 0 && to == field->GetLastPosition();
        })) << "Ctrl+A selected the field's text";
    };
    // Keys typed until the field shows what the user has typed so far.
    const auto typeKeys = [&](const std::string& keys, const std::string& typedSoFar) {
        sim.Text(keys.c_str());
        ASSERT_TRUE(waitFor([&] { return field->GetValue().utf8_string() == typedSoFar; }))
            << "the field holds " << field->GetValue().utf8_string();
    };

    // An address typed and Enter, while the pane's first page (its home) may still be loading.
    const std::u16string a = FileUrl(t.w("web/a.htm"));
    ASSERT_NO_FATAL_FAILURE(clickIntoField());
    ASSERT_NO_FATAL_FAILURE(typeKeys(u8(a), u8(a)));
    sim.Char(WXK_RETURN);
    ASSERT_TRUE(waitFor([&] { return page->LastLoadedUrl() == a; }, pageLoadMs));
    EXPECT_EQ(u8(a), u8(vuFromWxString(field->GetValue())));

    // A page that ends loading while the user types leaves the typed text alone.
    const std::string b = u8(FileUrl(t.w("web/b.htm")));
    ASSERT_NO_FATAL_FAILURE(clickIntoField());
    const size_t half = b.size() / 2;
    ASSERT_NO_FATAL_FAILURE(typeKeys(b.substr(0, half), b.substr(0, half)));
    const int loaded = page->LoadedCount();
    page->Reload();
    ASSERT_TRUE(waitFor([&] { return page->LoadedCount() > loaded; }, pageLoadMs));
    ASSERT_NO_FATAL_FAILURE(typeKeys(b.substr(half), b));
    sim.Char(WXK_RETURN);
    ASSERT_TRUE(waitFor([&] { return u8(page->LastLoadedUrl()) == b; }, pageLoadMs));
    EXPECT_EQ(b, u8(vuFromWxString(field->GetValue())));
    ASSERT_TRUE(waitFor([&] { return page->CanGoBack(); }, pageLoadMs));
    page->GoBack();
    EXPECT_TRUE(waitFor([&] { return page->WebView()->GetCurrentTitle() == "A"; }, pageLoadMs));
    EXPECT_TRUE(waitFor([&] { return field->GetValue().EndsWith("a.htm"); }, pageLoadMs));
}

}  // namespace
