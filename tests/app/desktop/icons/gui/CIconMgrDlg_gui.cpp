// The Icon Manager and the icon image lists as real windows: the real store's pools in a
// scratch workspace, every question and file choice scripted.
#include "app/desktop/icons/CIconMgrDlg.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/listctrl.h>

#include "app/desktop/icons/IconImageList.h"
#include "base/settings/vuWxText.h"
#include "base/workspace/IconMgr.h"
#include "tests/app/desktop/logic/desktopTestEnv.h"

namespace {

using namespace dtest;
using P = PrjPrompts_V;
using strings = std::vector<std::string>;

// Collects every row's text in display order as UTF-8, so a whole list compares against a plain
// vector.
strings items(wxListCtrl* list) {
    strings out;
    for (long i = 0; i < list->GetItemCount(); ++i) out.push_back(list->GetItemText(i).utf8_string());
    return out;
}

// Selects the row whose text equals name and clears the selection on all others; the
// wxLIST_STATE_SELECTED mask limits the change to selection. The yield lets the selection events
// reach the dialog so its buttons update before the test checks them.
void selectOnly(wxListCtrl* list, const std::string& name) {
    for (long i = 0; i < list->GetItemCount(); ++i) {
        const bool on = list->GetItemText(i).utf8_string() == name;
        list->SetItemState(i, on ? wxLIST_STATE_SELECTED : 0, wxLIST_STATE_SELECTED);
    }
    wxYield();
}

// Asks the list for only the image of row; -2 marks a failed GetItem, kept apart from 0, the
// default icon's index.
int imageOf(wxListCtrl* list, long row) {
    wxListItem item;
    item.SetId(row);
    item.SetMask(wxLIST_MASK_IMAGE);
    return list->GetItem(item) ? item.GetImage() : -2;
}

// Index of the first row with that text, or -1 when no row has it.
long rowOf(wxListCtrl* list, const std::string& name) {
    for (long i = 0; i < list->GetItemCount(); ++i)
        if (list->GetItemText(i).utf8_string() == name) return i;
    return -1;
}

class IconDlgTest : public docTest {
protected:
    void SetUp() override {
        docTest::SetUp();
        // A picture and a file that is none, in the pool.
        std::u16string error;
        t.write("prog/icon/.keep", "");
        std::filesystem::remove(t.p("prog/icon/.keep"));
        // The pool gets a real 20 x 20 PNG named Bus, and Broken gets text that no picture reader
        // can load.
        ASSERT_TRUE(imgSaveFile(t.w("prog/icon/Bus.png"), testPicture(20, 20).View(), imgFormat_E::Png, error));
        t.write("prog/icon/Broken.png", "not a picture");
    }
    void TearDown() override {
        // The dialog is a top-level window, so it is destroyed rather than deleted, and the yield
        // lets that pending destruction run before the environment is torn down.
        if (dlg) dlg->Destroy();
        wxYield();
        docTest::TearDown();
    }
    // Builds the dialog modeless over the two shared image lists; importFirst goes in as the
    // constructor's last flag, which the import test uses for import mode. Showing it and yielding
    // lets the lists fill before the tests read them.
    CIconMgrDlg& open(bool importFirst = false) {
        dlg = new CIconMgrDlg(nullptr, doc, systemIcons, projectIcons, importFirst);
        dlg->Show();
        wxYield();
        return *dlg;
    }
    // Sends a button event straight to the button, as a click would; the assertion fails the test
    // first if the button is disabled, since a user could not press it then.
    void click(int id) {
        auto* button = static_cast<wxButton*>(dlg->FindWindow(id));
        ASSERT_TRUE(button->IsEnabled()) << id;
        wxCommandEvent event(wxEVT_BUTTON, id);
        event.SetEventObject(button);
        button->ProcessWindowEvent(event);
        wxYield();
    }
    bool enabled(int id) const { return dlg->FindWindow(id)->IsEnabled(); }
    // A label edit of row ended with text; true when the list kept the new label.
    bool endEdit(wxListCtrl* ctrl, long row, const std::string& text) {
        // Builds an end-of-label-edit event for row carrying the new text and lets the list handle
        // it; IsAllowed is read right after handling, so a handler that vetoed the edit shows up
        // as false.
        wxListEvent event(wxEVT_LIST_END_LABEL_EDIT, ctrl->GetId());
        event.SetEventObject(ctrl);
        event.SetIndex(row);
        event.m_item.SetText(wxString::FromUTF8(text));
        ctrl->ProcessWindowEvent(event);
        const bool allowed = event.IsAllowed();
        wxYield();
        return allowed;
    }

    // Both image lists wrap the real store's pool and project icon managers, and every dialog in
    // these tests shares these two lists.
    IconImageList_C systemIcons{SystemPoolIconMgr::GetInstance()};
    IconImageList_C projectIcons{ProjectIconMgr::GetInstance()};
    CIconMgrDlg* dlg = nullptr;
};

TEST_F(IconDlgTest, ImageListGivesEachIconItsPictureAndTheRestTheDefault) {
    systemIcons.Rebuild();
    // Rebuild puts the default first at 0 and adds only Bus, giving two images; every name without
    // a readable picture, including the empty and unknown ones, maps to 0.
    EXPECT_EQ(0, systemIcons.GetDefaultIndex());
    EXPECT_EQ(2, systemIcons.GetImageList().GetImageCount()) << "the default and Bus; Broken cannot be read";
    EXPECT_EQ(1, systemIcons.GetIndex(u"Bus"));
    for (std::u16string name : {u"Broken", u"", u"Boat"}) EXPECT_EQ(0, systemIcons.GetIndex(name)) << u8(name);
    int w = 0, h = 0;
    // Image 1 is Bus, whose 20 x 20 source is stored at 16 x 16.
    systemIcons.GetImageList().GetSize(1, w, h);
    EXPECT_EQ(16, w) << "pictures are scaled to 16 x 16";
    EXPECT_EQ(16, h);
}

TEST_F(IconDlgTest, ButtonsFollowTheSelectionAndMoveIconsBothWays) {
    // A new project with its modified flag cleared lets the test see that adding an icon marks the
    // document changed.
    ASSERT_TRUE(doc.NewPrj(u"Tour", u""));
    doc.SetModifiedFlag(false);
    open();
    EXPECT_EQ((strings{"Broken", "Bus"}), items(dlg->PoolList()));
    EXPECT_TRUE(items(dlg->ProjectList()).empty());
    EXPECT_EQ(systemIcons.GetIndex(u"Bus"), imageOf(dlg->PoolList(), 1));
    // Row 1 is Bus and must show its own picture, not the default; row 0 is Broken, which shows
    // the default.
    EXPECT_NE(0, imageOf(dlg->PoolList(), 1));
    EXPECT_EQ(0, imageOf(dlg->PoolList(), 0)) << "Broken shows the default icon";
    for (int id : {CIconMgrDlg::idAddToProject, CIconMgrDlg::idCopyToPool, CIconMgrDlg::idDeletePool,
                   CIconMgrDlg::idDeleteProject})
        EXPECT_FALSE(enabled(id)) << "nothing selected: " << id;

    selectOnly(dlg->PoolList(), "Bus");
    EXPECT_TRUE(enabled(CIconMgrDlg::idAddToProject)) << "a selection change updates the buttons";
    EXPECT_TRUE(enabled(CIconMgrDlg::idDeletePool));
    click(CIconMgrDlg::idAddToProject);
    EXPECT_EQ((strings{"Bus"}), items(dlg->ProjectList()));
    EXPECT_TRUE(doc.IsModified());
    EXPECT_FALSE(enabled(CIconMgrDlg::idCopyToPool));

    // ">" with a project icon renamed first, so the pool gains a new one.
    ASSERT_TRUE(endEdit(dlg->ProjectList(), 0, "Coach") == false) << "the list is filled again instead";
    EXPECT_EQ((strings{"Coach"}), items(dlg->ProjectList()));
    selectOnly(dlg->ProjectList(), "Coach");
    click(CIconMgrDlg::idCopyToPool);
    EXPECT_EQ((strings{"Broken", "Bus", "Coach"}), items(dlg->PoolList()));
    EXPECT_NE(0, imageOf(dlg->PoolList(), rowOf(dlg->PoolList(), "Coach"))) << "with its picture";
    // No error box may have appeared along the way.
    EXPECT_TRUE(prompts.errors.empty());
}

TEST_F(IconDlgTest, OpeningHidesTheShownMapsPOITip) {
    // A project with one map is opened so a map view is active; opening the icon dialog must hide
    // that view's POI tip exactly once, as counted by the test view's tipHides.
    makeProjectWithMaps(u"Tour", {"Bay"});
    ASSERT_TRUE(doc.OpenPrj(u"Tour"));
    auto* shown = static_cast<plainView*>(doc.GetActiveMapWnd());
    ASSERT_NE(nullptr, shown);
    ASSERT_EQ(0, shown->tipHides);
    open();
    EXPECT_EQ(1, shown->tipHides);
}

TEST_F(IconDlgTest, RenameWithATakenNameIsRefusedAndEditedAgain) {
    open();
    wxListCtrl* pool = dlg->PoolList();
    // Renaming Bus to the taken name Broken is refused with one error message and the label editor
    // opens again on the row; EndEditLabel(true) cancels that second edit before the next try.
    EXPECT_FALSE(endEdit(pool, rowOf(pool, "Bus"), "Broken"));
    EXPECT_EQ((std::vector<std::u16string>{u"Icon 'Broken' exists."}), prompts.errors);
    wxYield();
    EXPECT_NE(nullptr, pool->GetEditControl()) << "the label editor is open again";
    pool->EndEditLabel(true);
    wxYield();

    // A free name also comes back not-allowed because the list is rebuilt, and the file on disk
    // takes the new name with its extension kept.
    EXPECT_FALSE(endEdit(pool, rowOf(pool, "Bus"), "Ferry"));
    EXPECT_EQ((strings{"Broken", "Ferry"}), items(pool));
    EXPECT_TRUE(t.exists("prog/icon/Ferry.png"));
}

TEST_F(IconDlgTest, PoolDeletionAsksAndProjectDeletionDoesNot) {
    ASSERT_TRUE(doc.NewPrj(u"Tour", u""));
    ASSERT_EQ(u"Bus", ProjectIconMgr::GetInstance().AddIconFromPool(u"Bus").Str());
    open();
    selectOnly(dlg->PoolList(), "Bus");
    // One scripted No: the question text is checked and Bus stays; the second try answers Yes and
    // removes both the row and the file.
    prompts.answers = {P::answerNo};
    click(CIconMgrDlg::idDeletePool);
    EXPECT_EQ((strings{"Delete icon 'Bus' from the icon pool?"}), prompts.asked);
    EXPECT_EQ((strings{"Broken", "Bus"}), items(dlg->PoolList())) << "No keeps it";

    selectOnly(dlg->PoolList(), "Bus");
    prompts.answers = {P::answerYes};
    click(CIconMgrDlg::idDeletePool);
    EXPECT_EQ((strings{"Broken"}), items(dlg->PoolList()));
    EXPECT_FALSE(t.exists("prog/icon/Bus.png"));

    // Bus is still listed in the project after the pool lost it, and deleting it there asks
    // nothing.
    selectOnly(dlg->ProjectList(), "Bus");
    click(CIconMgrDlg::idDeleteProject);
    // The asked count stays at the two questions from the pool deletions.
    EXPECT_EQ(2u, prompts.asked.size()) << "no question for the project's icons";
    EXPECT_TRUE(items(dlg->ProjectList()).empty());
}

TEST_F(IconDlgTest, ImportFillsThePoolAndImportModeStopsWhenCancelled) {
    std::u16string error;
    t.write("src/.keep", "");
    ASSERT_TRUE(imgSaveFile(t.w("src/Tram.png"), testPicture(16, 16).View(), imgFormat_E::Png, error));
    // One scripted file choice holding Tram.png; Import adds it to the pool and the file dialog's
    // caption is checked.
    prompts.files = {{vuWString_C(t.w("src/Tram.png"))}};
    open();
    click(CIconMgrDlg::idImport);
    EXPECT_EQ((strings{"Broken", "Bus", "Tram"}), items(dlg->PoolList()));
    EXPECT_EQ(u"Import Icons", prompts.fileCaptions.back().Str());

    // Import mode: a cancelled file choice ends it before the dialog shows (no modal loop).
    dlg->Destroy();
    // The single scripted file choice is used up, so this import-mode dialog gets a cancelled
    // choice: ShowModal returns wxID_CANCEL without ever showing, and the caption count of two
    // proves the choice was asked.
    dlg = new CIconMgrDlg(nullptr, doc, systemIcons, projectIcons, true);
    EXPECT_EQ(wxID_CANCEL, dlg->ShowModal());
    EXPECT_FALSE(dlg->IsShown());
    EXPECT_EQ(2u, prompts.fileCaptions.size());
}

}  // namespace
