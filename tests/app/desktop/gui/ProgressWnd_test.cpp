// The progress window of export and import on the real main frame, with scripted prompts and
// the real store: it is up, with the frame taking no input, while the work runs, and gone, with
// the frame usable again, when the work ends, done or failed.
#include "app/desktop/gui/ProgressWnd.h"

#include <gtest/gtest.h>

#include <functional>

#include <wx/app.h>
#include <wx/progdlg.h>

#include "app/desktop/gui/ProjectDlgs.h"
#include "app/desktop/logic/DesktopCommandIds.h"
#include "base/imaging/imgCodec.h"
#include "base/settings/vuWxText.h"
#include "tests/app/desktop/gui/frameTestEnv.h"
#include "tests/app/desktop/gui/watchedFrame.h"
#include "tests/base/imaging/imgTestPictures.h"

namespace {

using prjtest::u8;
using strings = std::vector<std::string>;

// Any progress dialog among the top windows (the one that should be gone).
bool anyProgressDialog() {
    for (wxWindow* w : wxTopLevelWindows)
        if (dynamic_cast<wxProgressDialog*>(w)) return true;
    return false;
}

class ProgressWndTest : public guitest::frameTest<watchedFrame> {
protected:
    void exportCommand(const std::string& path) {
        prompts.files.push_back({vuWString_C(t.w(path))});
        wxCommandEvent event(wxEVT_MENU, cmdExportProject);
        frame->ProcessWindowEvent(event);
    }
};

TEST_F(ProgressWndTest, ExportAndImportShowTheWindowUntilTheirEnd) {
    t.write("src/.keep", "");
    std::u16string error;
    ASSERT_TRUE(imgSaveFile(t.w("src/Harbour.png"), testPicture(900, 700).View(), imgFormat_E::Png, error)) << u8(error);
    ASSERT_TRUE(doc.NewPrj(u"Tour", u""));
    doc.InsertMapFiles({vuWString_C(t.w("src/Harbour.png"))});
    const watchedFrame::watch_C& w = frame->watch;

    struct row {
        const char* what;
        std::function<void()> run;
        const char* title;
        std::string box;  // the error box shown afterwards; empty: none
    };
    const row rows[] = {
        {"export command", [&] { exportCommand("Tour.bwm"); }, "Export Project", ""},
        {"export into a missing folder", [&] { exportCommand("none/x.bwm"); }, "Export Project",
         "Failed to create file - " + t.p("none/x.bwm") + "!"},
        {"import", [&] { EXPECT_EQ(u"Tour2", doc.ImportPrj(t.w("Tour.bwm")).Str()); }, "Import Project", ""},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        frame->watch = {};
        prompts.shown.clear();
        r.run();
        ASSERT_EQ(strings{r.title}, w.titles) << "one window with the operation's title";
        EXPECT_GT(w.updates, 1);
        EXPECT_GT(w.showing, 0);
        EXPECT_EQ(0, w.wrong) << "the window shows each percent while the frame takes no input";
        EXPECT_EQ(r.box.empty() ? strings{} : strings{r.box}, prompts.shown);
        EXPECT_FALSE(anyProgressDialog()) << "the window is gone";
        EXPECT_EQ(nullptr, w.real->GetDialog());
        EXPECT_TRUE(frame->IsEnabled()) << "the frame takes input again";
        EXPECT_EQ(frame, w.over);
    }
    EXPECT_TRUE(t.exists("Tour.bwm"));
    EXPECT_FALSE(t.exists("none"));

    // Import... of the Project Manager: the window goes over the manager, not behind it.
    CPrjMgrDlg manager(frame, doc);
    manager.Show();
    wxYield();
    frame->watch = {};
    prompts.files.push_back({vuWString_C(t.w("Tour.bwm"))});
    wxCommandEvent import(wxEVT_BUTTON, CPrjMgrDlg::idImport);
    manager.ProcessWindowEvent(import);
    EXPECT_EQ(strings{"Import Project"}, w.titles);
    EXPECT_EQ(&manager, w.over);
    EXPECT_EQ(0, w.wrong);
    EXPECT_FALSE(anyProgressDialog());
    EXPECT_TRUE(manager.IsEnabled()) << "the manager takes input again";
    EXPECT_TRUE(t.exists("ws/Tour3"));
    manager.Hide();
}

}  // namespace
