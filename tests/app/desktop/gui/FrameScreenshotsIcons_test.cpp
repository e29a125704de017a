// More pictures for people (scripts/screenshots/desktop.sh, skipped otherwise): the frame on the
// demo project's map with the theme switcher shown and another theme chosen, the View menu's
// theme submenu, and the Icon Manager over it with a few icons in the pool and the project.
#include <gtest/gtest.h>

#include <string>

#include <wx/listctrl.h>
#include <wx/uiaction.h>

#include "app/desktop/icons/CIconMgrDlg.h"
#include "app/desktop/icons/IconImageList.h"
#include "base/projectdb/kwnRecords.h"
#include "base/vusys/vuText.h"
#include "base/workspace/IconMgr.h"
#include "app/desktop/panes/projecttree/CPrjTreeCtrlDlg.h"
#include "tests/app/desktop/gui/frameTestEnv.h"
#include "tests/support/wxEvents.h"

namespace {

using guitest::FrameScreenshots;
using guitest::settle;
using guitest::shot;

TEST_F(FrameScreenshots, AMapInAnotherThemeAndTheIconManager) {
    ASSERT_NO_FATAL_FAILURE(OpenDemoProject());
    auto* tree = static_cast<CPrjTreeCtrlDlg*>(frame->GetPane(paneProjectTree));
    for (DocMapView_V* v : doc.GetMapViews())
        if (v->GetMapRec() && v != doc.GetGlobalMapWnd()) tree->ActivateTreeItem(v->GetMapRec());
    frame->ShowBar(cmdViewThemeSwitchBar, true);
    const int theme = frame->GetTheme();
    frame->SetTheme(int(FrameThemes().size()) - 1);
    settle();
    EXPECT_TRUE(shot(dir, "20-map-in-another-theme"));
    // View > UI Theme opened from the keyboard, as a user would: the themes of the bar, the
    // current one checked.
    {
        frame->Raise();
        frame->GetMainArea()->SetFocus();
        settle();
        wxUIActionSimulator keys;
        keys.Char('v', wxMOD_ALT);
        settle();
        for (int i = 0; i < 5; ++i) keys.Char(WXK_DOWN);  // the sixth item: UI Theme
        keys.Char(WXK_RIGHT);
        settle();
        EXPECT_TRUE(shot(dir, "22-theme-menu"));
        keys.Char(WXK_ESCAPE);
        keys.Char(WXK_ESCAPE);
        keys.Char(WXK_ESCAPE);
        settle();
    }
    frame->SetTheme(theme);  // kept in the settings: the other pictures keep the first theme
    frame->ShowBar(cmdViewThemeSwitchBar, false);

    // The shown map's print preview over the frame.
    wxtest::command(frame, wxEVT_MENU, cmdPrintPreview);
    settle();
    for (wxWindow* w : wxTopLevelWindows)
        if (w->GetName() == "PrintPreview" && w->IsShown()) {
            EXPECT_TRUE(shot(dir, "23-print-preview"));
            w->Close(true);
        }
    settle();

    // A few of the handheld's pictures as icons of the pool, two of them in the project.
    const std::string pictures = RAVLET_TEST_DATA_DIR "/../../res/handheld/32/";
    for (const char* name : {"globe", "note", "details", "magnifier", "generic_type"})
        IconMgr::ImportIconFile(SystemPoolIconMgr::GetInstance(), vuUtf8ToUtf16(pictures + name + ".png"));
    for (const char16_t* name : {u"globe", u"note"}) ProjectIconMgr::GetInstance().AddIconFromPool(name);
    IconImageList_C systemIcons(SystemPoolIconMgr::GetInstance());
    IconImageList_C projectIcons(ProjectIconMgr::GetInstance());
    {
        CIconMgrDlg icons(frame, doc, systemIcons, projectIcons);
        icons.Show();
        icons.PoolList()->SetItemState(1, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
        settle();
        EXPECT_TRUE(shot(dir, "21-icon-manager"));
        icons.Hide();
    }
}

}  // namespace
