/*
 * Checks the page view that shows a point's page in an embedded web engine. Each fixture test
 * builds a frame holding one view whose links go to a router, and the router reports to a handler
 * that only writes down what it was asked to do. Pages are loaded as text or files, then links are
 * followed by script or by real clicks. The test compares the handler's last line, and the view's
 * URL, refusal count and history. The last test feeds the view a symbol lookup that lacks one
 * engine call, so the view must fall back to a text panel.
 */
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>

#include <wx/frame.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/utils.h>

#include "app/common/logic/poipage/POIPageLink.h"
#include "app/common/logic/poipage/POIPageText.h"
#include "app/common/wxgui/wxPageView.h"
#include "base/settings/vuWxText.h"
#include "base/vusys/vuText.h"
#include "tests/support/testFolder.h"
#include "tests/support/wxPageClick.h"
#include "tests/support/wxWait.h"

namespace {

// Each call overwrites `last` with a verb and its argument in UTF-8, so a test clears it, follows
// one link and compares a single line.
class recordingHandler_C : public POILinkHandler_V {
public:
    bool OpenWeb(std::u16string_view url) override {
        last = "web " + vuUtf16ToUtf8(url);
        // The web and file calls both return false after recording; the link table below relies on
        // the view staying on its page whatever these return.
        return false;
    }
    bool OpenFile(std::u16string_view path, std::u16string_view) override {
        last = "file " + vuUtf16ToUtf8(path);
        return false;
    }
    void Dial(std::u16string_view number) override { last = "dial " + vuUtf16ToUtf8(number); }
    void Refused(std::u16string_view url) override { last = "refused " + vuUtf16ToUtf8(url); }
    std::string last;
};

using wxtest::pageLoadMs;
using wxtest::waitFor;

// Each test gets a fresh 500 x 400 frame and view, because links, history and the state-change
// count all belong to one view.
class pageViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        frame = new wxFrame(nullptr, wxID_ANY, "page", wxDefaultPosition, wxSize(500, 400));
        // The view is given the router rather than the handler, so every link reaches the handler
        // only through the router's checks and context.
        view = new wxPageView_C(frame, router);
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(view, wxSizerFlags(1).Expand());
        frame->SetSizer(sizer);
        frame->Show();
        view->onStateChanged = [this] { ++changes; };
        // Fatal here, because without a web view every later script, load and click would wait out
        // its timeout.
        ASSERT_TRUE(view->HasWebView());
    }
    void TearDown() override { frame->Destroy(); }
    // Shows the page and waits until it is loaded.
    void Show(const std::u16string& html) {
        view->ShowHtml(html, folder.Path());
        // The HTML is loaded with the test folder as its base, and the wait ends when the last
        // loaded URL is that folder's file URL.
        ASSERT_TRUE(waitFor([&] { return view->LastLoadedUrl() == FileUrl(folder.Path()); }, pageLoadMs));
    }
    std::string Script(const char* script) {
        wxString result;
        // The script's result comes back as text; an empty string stands for no result or a failed
        // script.
        view->WebView()->RunScript(script, &result);
        return result.ToStdString(wxConvUTF8);
    }
    // Follows a link as a click would, through the page's own anchor (the program may run its
    // scripts; pages may not).
    void Click(const char* anchorId) {
        view->WebView()->RunScript(wxString::Format("document.getElementById('%s').click();", anchorId));
        // The wait's outcome is ignored; if no handler call comes within 10 s, the caller's
        // comparison with an empty `last` fails instead.
        waitFor([&] { return !handler.last.empty(); }, 10000);
    }

    testFolder_C folder{"pageview"};
    recordingHandler_C handler;
    POILinkRouter_C router{handler};
    wxFrame* frame = nullptr;
    wxPageView_C* view = nullptr;
    int changes = 0;
};

TEST_F(pageViewTest, PagesRunNoScriptAndShowEscapedTagsAsText) {
    const std::u16string value = u"<script>document.title='ran'</script>";
    Show(u"<html><head><title>page</title></head><body><p>" + HtmlEscaped(value) +
         u"</p><script>document.title='ran';</script><img src=x onerror=\"document.title='ran'\"></body></html>");
    // This gives any script that was not blocked time to run before the title is read.
    wxMilliSleep(100);
    wxYield();
    EXPECT_EQ("page", view->WebView()->GetCurrentTitle().ToStdString());
    // The escaped value has to appear in the body literally, tags included, which shows it stayed
    // text.
    EXPECT_EQ("<script>document.title='ran'</script>", Script("document.body.innerText.trim()"));
}

TEST_F(pageViewTest, LinksGoThroughTheRouterAndOwnSchemesNeverReachTheEngine) {
    // No project and no allowed folders, so record links are refused, as the rows below expect.
    router.SetContext({nullptr, 0, false, {}});
    Show(u"<html><body><a id=tel href=\"tel://555%2012\">call</a>"
         u"<a id=own href=\"editfield://4/7\">edit</a>"
         u"<a id=web href=\"https://example.org/\">web</a>"
         u"<a id=bad href=\"data:text/html,bad\">bad</a>"
         u"<a id=blank target=_blank href=\"ftp://example.org/x\">new</a></body></html>");
    // The URL is captured before any click, for the check that no link navigated.
    const std::u16string shown = view->CurrentUrl();
    struct row { const char* anchor; const char* last; };
    const row rows[] = {
        {"tel", "dial 555 12"},
        {"own", "refused editfield://4/7"},    // no project: the record is not live
        {"web", "web https://example.org/"},  // the handler kept it: the view stays
        {"bad", "refused data:text/html,bad"},
        {"blank", "web ftp://example.org/x"},  // a new window never opens
    };
    for (const row& r : rows) {
        handler.last.clear();
        // Each anchor is clicked through the page's own DOM, which is one script run by the
        // program.
        Click(r.anchor);
        EXPECT_EQ(r.last, handler.last) << r.anchor;
    }
    wxMilliSleep(100);
    wxYield();
    // URLs are compared as UTF-8 so a failure prints readably.
    EXPECT_EQ(vuUtf16ToUtf8(shown), vuUtf16ToUtf8(view->CurrentUrl())) << "every link was stopped";
    // The bound is at least 4 because the record link and the data link are each counted as
    // refused, and the view may count more.
    EXPECT_GE(view->RefusedCount(), 4);
}

// Real clicks through the X server on every kind of link a page holds. The engine drops a click on
// a file:// link of a page given as text, so files are linked through the program's own scheme;
// a file outside the allowed folder never reaches the handler.
TEST_F(pageViewTest, RealClicksOnEveryKindOfLinkReachTheRouter) {
    const std::u16string attach = folder.Path() + u"attach/";
    std::filesystem::create_directories(folder.Native("attach"));
    // `outside.txt` is made in the test folder but outside `attach/`, the only folder the router
    // is given. It must exist so that its refusal cannot be put down to a missing file.
    for (const char* name : {"attach/menu card.pdf", "attach/tune.mp3", "attach/photo.png", "outside.txt"}) {
        FILE* f = std::fopen(folder.Native(name).c_str(), "w");
        ASSERT_TRUE(f) << name;
        std::fclose(f);
    }
    router.SetContext({nullptr, 0, false, {attach}});
    auto link = [](const std::u16string& href, const char* text) {
        // The href is HTML-escaped so a quote or ampersand in a path cannot break the attribute.
        return u"<p><a href=\"" + HtmlEscaped(href) + u"\">" + vuUtf8ToUtf16(text) + u"</a></p>";
    };
    Show(u"<html><body>" + link(POIFileLink(attach + u"menu card.pdf"), "file") +
         link(POIFileLink(attach + u"photo.png"), "picture") + link(POIFileLink(attach + u"tune.mp3"), "audio") +
         link(u"editfield://4/7", "record") + link(u"tel://555%2012", "tel") +
         link(u"https://example.org/", "web") + link(u"Mailto:ann@example.org", "mail") +
         link(POIFileLink(folder.Path() + u"outside.txt"), "outside") + link(u"data:text/html,x", "refused") +
         u"</body></html>");
    const std::string a = vuUtf16ToUtf8(attach);
    struct row { const char* href; std::string last; };
    // The first column is a piece of each link's href, used to pick the link to click; the space
    // in the PDF's name appears there as %20.
    const row rows[] = {
        {"menu%20card.pdf", "file " + a + "menu card.pdf"},
        {"photo.png", "file " + a + "photo.png"},
        {"tune.mp3", "file " + a + "tune.mp3"},
        {"editfield:", "refused editfield://4/7"},  // no project: the record is not live
        {"tel:", "dial 555 12"},
        {"https:", "web https://example.org/"},
        {"Mailto:", "web mailto:ann@example.org"},  // the engine hands schemes on in lower case
        {"outside.txt", "refused " + vuUtf16ToUtf8(POIFileLink(folder.Path() + u"outside.txt"))},
        {"data:", "refused data:text/html,x"},
    };
    for (const row& r : rows) {
        handler.last.clear();
        // This is fatal, because a link that cannot be clicked would make the wait and comparison
        // meaningless.
        ASSERT_TRUE(wxtest::clickPageLink(view->WebView(), r.href)) << r.href;
        EXPECT_TRUE(waitFor([&] { return !handler.last.empty(); }, pageLoadMs)) << r.href;
        EXPECT_EQ(r.last, handler.last) << r.href;
    }
}

TEST_F(pageViewTest, OwnLoadsPassAndHistoryMovesBetweenThem) {
    for (const char* name : {"one.htm", "two.htm"}) {
        const std::string path = folder.Native(name);
        FILE* f = std::fopen(path.c_str(), "w");
        ASSERT_TRUE(f);
        // The title is the file name, so the title check tells which of the two pages is showing.
        std::fprintf(f, "<html><head><title>%s</title></head><body>%s</body></html>", name, name);
        std::fclose(f);
        view->Go(FileUrl(vuUtf8ToUtf16(path)));
        // The view has to have loaded each page before the next `Go`; otherwise the history would
        // not hold both.
        ASSERT_TRUE(waitFor([&] { return view->LastLoadedUrl() == FileUrl(vuUtf8ToUtf16(path)); }, pageLoadMs));
        EXPECT_TRUE(waitFor([&] { return view->WebView()->GetCurrentTitle() == name; }, pageLoadMs));
    }
    ASSERT_TRUE(waitFor([&] { return view->CanGoBack(); }, pageLoadMs));
    view->GoBack();
    EXPECT_TRUE(waitFor([&] { return view->WebView()->GetCurrentTitle() == "one.htm"; }, pageLoadMs));
    // `last` is checked empty: loads and history moves went through the view and never through the
    // router's handler.
    EXPECT_EQ("", handler.last) << "history moves are not links";
}

// A view whose engine cannot switch page scripts off shows no page at all: the panel says why,
// and the program's loads go nowhere. One row a call the switch needs.
const char* missingSymbol = nullptr;
// Returns null for the one symbol under test and looks up every other symbol in the global scope.
void* lookupWithoutOne(const char* symbol) {
    return std::strcmp(symbol, missingSymbol) == 0 ? nullptr : dlsym(RTLD_DEFAULT, symbol);
}

TEST(pageViewScriptsTest, AViewWhoseScriptsCannotBeSwitchedOffShowsNoPageAndSaysWhy) {
    testFolder_C folder{"pageview-scripts"};
    recordingHandler_C handler;
    POILinkRouter_C router{handler};
    // These are the three calls the view needs to switch page scripts off; each round hides one of
    // them.
    for (const char* symbol : {"webkit_web_view_get_settings", "webkit_settings_set_enable_javascript_markup",
                               "webkit_settings_get_enable_javascript_markup"}) {
        SCOPED_TRACE(symbol);
        missingSymbol = symbol;
        auto* frame = new wxFrame(nullptr, wxID_ANY, "page", wxDefaultPosition, wxSize(500, 400));
        auto* view = new wxPageView_C(frame, router, wxID_ANY, &lookupWithoutOne);
        frame->Show();
        EXPECT_FALSE(view->HasWebView());
        // The failure text has to name the missing symbol.
        EXPECT_NE(std::string::npos, vuUtf16ToUtf8(view->Failure()).find(symbol));
        const wxWindowList& children = view->GetChildren();
        // The panel's only child is the explanatory text, so no web view was made.
        ASSERT_EQ(1u, children.size());
        auto* text = dynamic_cast<wxStaticText*>(children.front());
        ASSERT_TRUE(text) << "the panel says why";
        EXPECT_EQ(vuToWxString(view->Failure()), text->GetLabel());
        view->ShowHtml(u"<html><body>page</body></html>", folder.Path());
        view->Go(u"about:blank");
        // Neither a page given as text nor a URL load counts as a load.
        EXPECT_EQ(0, view->LoadedCount());
        frame->Destroy();
    }
    // The global is reset so no later lookup compares against a dangling test value.
    missingSymbol = nullptr;
}

}  // namespace
