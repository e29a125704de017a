// The main frame and the project dialogs as real windows, with scripted prompts and the real
// store in a scratch workspace.
#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/listbox.h>
#include <wx/menu.h>
#include <wx/combobox.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <filesystem>

#include "app/desktop/dialogs/options/COptionsDlg.h"
#include "app/desktop/gui/ProjectDlgs.h"
#include "app/desktop/logic/DesktopCommandIds.h"
#include "base/settings/vuWxText.h"
#include "tests/app/desktop/gui/frameTestEnv.h"

namespace {

using prjtest::u8;
using P = PrjPrompts_V;
using strings = std::vector<std::string>;

// Sends a button click through the dialog's own event handling, with no real mouse press and no
// need for the dialog to be shown. The event's source is the dialog's child with that id, so a
// handler that looks at the source finds the button. FindWindow gives null when the dialog has no
// child with that id.
void click(wxWindow* dlg, int id) {
    wxCommandEvent event(wxEVT_BUTTON, id);
    event.SetEventObject(dlg->FindWindow(id));
    dlg->ProcessWindowEvent(event);
}

// The list box's rows as UTF-8, in row order. An empty box gives an empty vector.
std::vector<std::string> listed(wxListBox* list) {
    std::vector<std::string> out;
    for (unsigned i = 0; i < list->GetCount(); ++i) out.push_back(list->GetString(i).utf8_string());
    return out;
}

class GuiTest : public guitest::frameTest<> {
protected:
    // The tests give project commands through the object the document's Recorder() returns. The
    // manager's test reads these calls back from prog/cmd.log.
    prjCmdObj_C& cmd() { return *doc.Recorder(); }
};

TEST_F(GuiTest, FrameShowsTheMenusAndTheDocumentsTitle) {
    wxMenuBar* bar = frame->GetMenuBar();
    for (int id : {cmdNewProject, cmdOpenProject, cmdSaveProject, cmdSaveProjectAs, cmdSaveAsTemplate,
                   cmdImportProject, cmdExportProject, cmdInsertMap, cmdRemoveMap, cmdProjectManager, cmdAppAbout,
                   cmdAppExit}) {
        EXPECT_NE(nullptr, bar->FindItem(id)) << id;
    }
    // Runs the update-UI handlers so the menu's enabled states match the document at this moment.
    // Without this call, IsEnabled would read whatever state the menu was last left in.
    frame->UpdateWindowUI(wxUPDATE_UI_RECURSE);
    EXPECT_FALSE(bar->IsEnabled(cmdSaveProject)) << "no project";
    EXPECT_TRUE(bar->IsEnabled(cmdNewProject));
    ASSERT_TRUE(cmd().NewPrj(u"Harbour", u""));
    // The title is the project's name followed by " - Ravlet". Setting the modified flag adds a
    // '*' right after the name.
    EXPECT_EQ("Harbour - Ravlet", frame->GetTitle());
    doc.SetModifiedFlag(true);
    EXPECT_EQ("Harbour* - Ravlet", frame->GetTitle());
    frame->UpdateWindowUI(wxUPDATE_UI_RECURSE);
    EXPECT_TRUE(bar->IsEnabled(cmdSaveProject));
    // The menu event is handled at once. The save clears the modified flag, so the '*' leaves the
    // title again.
    frame->ProcessWindowEvent(*std::make_unique<wxCommandEvent>(wxEVT_MENU, cmdSaveProject));
    EXPECT_EQ("Harbour - Ravlet", frame->GetTitle());
    // A test command of the Ctrl+Alt+R menu.
    frame->ProcessWindowEvent(*std::make_unique<wxCommandEvent>(wxEVT_MENU, cmdTest7));
    // Only the command's name reaches the scripted prompts, so this checks that the menu reaches
    // the command.
    EXPECT_EQ(strings{"CRegressionCmd::OnTestCmd7"}, prompts.shown);
}

TEST_F(GuiTest, NewProjectNeedsANameAndUsesTheFirstTemplate) {
    ASSERT_TRUE(cmd().NewPrj(u"Base", u""));
    // T1 is saved before T0. Because T0 is then expected as the selection, the dialog takes the
    // first template in its list's order, not the first one made.
    ASSERT_TRUE(cmd().SavePrjAsTemplate(u"T1"));
    ASSERT_TRUE(cmd().SavePrjAsTemplate(u"T0"));
    CNameDlg dlg(frame, CNameDlg::NewProject, doc);
    EXPECT_EQ("<Enter Name>", dlg.NameEdit()->GetValue());
    ASSERT_EQ(2u, dlg.Templates()->GetCount());
    EXPECT_EQ("T0", dlg.Templates()->GetStringSelection());
    // OK with the placeholder text still in place counts as no name. The refusal leaves the return
    // code at 0, which shows the dialog did not end.
    click(&dlg, wxID_OK);
    EXPECT_EQ(strings{"You must give a name."}, prompts.shown);
    EXPECT_EQ(0, dlg.GetReturnCode());
    dlg.NameEdit()->ChangeValue("Trip");
    click(&dlg, wxID_OK);
    EXPECT_EQ(wxID_OK, dlg.GetReturnCode());
    EXPECT_EQ(u"Trip", doc.GetTitle().Str());
    // A new project is created with its own bwuser.poi in its workspace folder.
    EXPECT_TRUE(t.exists("ws/Trip/bwuser.poi"));
}

TEST_F(GuiTest, ProjectManagerCreatesOpensRenamesAndDeletes) {
    // With no projects only Import... and Close are enabled.
    {
        // Kept in its own block, so this dialog is destroyed before any project exists.
        CPrjMgrDlg dlg(frame, doc);
        EXPECT_TRUE(listed(dlg.List()).empty());
        EXPECT_FALSE(dlg.Button(CPrjMgrDlg::idOpen)->IsEnabled());
        EXPECT_FALSE(dlg.Button(CPrjMgrDlg::idDelete)->IsEnabled());
        EXPECT_TRUE(dlg.Button(CPrjMgrDlg::idImport)->IsEnabled());
    }
    // Create through the New Project dialog.
    for (const char* name : {"beta", "Alpha", "Gamma"}) {
        CNameDlg dlg(frame, CNameDlg::NewProject, doc);
        dlg.NameEdit()->ChangeValue(name);
        click(&dlg, wxID_OK);
        ASSERT_EQ(wxID_OK, dlg.GetReturnCode()) << name;
    }
    CPrjMgrDlg dlg(frame, doc);
    EXPECT_EQ((strings{"Alpha", "beta", "Gamma"}), listed(dlg.List())) << "sorted without case";
    // Gamma, made last, is the open project, and it sorts to row 2.
    EXPECT_EQ(2, dlg.List()->GetSelection()) << "the open project is selected";

    // Open the first.
    dlg.List()->SetSelection(0);
    // SetSelection raises no event, so the test sends the list box event itself. Without it, the
    // dialog's handler would never learn about row 0 and Open would act on the old selection.
    wxCommandEvent select(wxEVT_LISTBOX, dlg.List()->GetId());
    select.SetInt(0);
    dlg.List()->ProcessWindowEvent(select);
    click(&dlg, CPrjMgrDlg::idOpen);
    // Open ends the manager with wxID_CLOSE, not wxID_OK.
    EXPECT_EQ(wxID_CLOSE, dlg.GetReturnCode());
    EXPECT_EQ(u"Alpha", doc.GetTitle().Str());

    // Rename beta to Delta; then Gamma to Delta, which exists: the error box, Gamma stays selected.
    CPrjMgrDlg mgrDlg(frame, doc);
    vuWString_C answer(u"Delta");
    // This asker replaces the rename dialog: it passes the fixed answer straight to the rename
    // callback. The second rename therefore also asks for Delta, which by then exists.
    mgrDlg.SetRenameAsker([&](const vuWString_C& oldName, const CRenameDlg::rename_F& rename) {
        EXPECT_FALSE(oldName.IsEmpty());
        rename(answer);
    });
    // The model's selection only reaches the list box through Refill.
    mgrDlg.Model().SetSelection(1);
    mgrDlg.Refill();
    click(&mgrDlg, CPrjMgrDlg::idRename);
    EXPECT_EQ((strings{"Alpha", "Delta", "Gamma"}), listed(mgrDlg.List()));
    EXPECT_EQ(1, mgrDlg.List()->GetSelection());
    mgrDlg.Model().SetSelection(2);
    mgrDlg.Refill();
    click(&mgrDlg, CPrjMgrDlg::idRename);
    EXPECT_EQ(strings{"Name exists or is invaild. Please give another new name."}, prompts.shown);
    EXPECT_EQ("Gamma", mgrDlg.List()->GetStringSelection());

    // Delete Gamma: No keeps it, Yes deletes it.
    prompts.answers = {P::answerNo};
    click(&mgrDlg, CPrjMgrDlg::idDelete);
    EXPECT_EQ(3u, mgrDlg.List()->GetCount());
    click(&mgrDlg, CPrjMgrDlg::idDelete);
    EXPECT_EQ((strings{"Alpha", "Delta"}), listed(mgrDlg.List()));
    EXPECT_EQ((strings{"Are you sure you want to delete Gamma?", "Are you sure you want to delete Gamma?"}),
              prompts.asked);
    EXPECT_FALSE(t.exists("ws/Gamma"));

    // Every command went through the command log.
    const std::string log = t.read("prog/cmd.log");
    for (const char* call : {"NewPrj", "OpenPrj", "RenamePrj", "DeletePrj"}) {
        const std::u16string wide = prjtest::u16(call);
        std::string bytes;
        // The log holds the names as 16-bit units, low byte first. "NewPrj" is searched as
        // 'N','\0','e','\0' and so on, which holds for names that are pure ASCII.
        for (char16_t c : wide) bytes += {char(c), '\0'};
        EXPECT_NE(std::string::npos, log.find(bytes)) << call;
    }
}

// Export... exports the open project whatever is selected; with none open it says so.
TEST_F(GuiTest, ProjectManagerExportWithoutAnOpenProjectSaysSo) {
    CNameDlg made(frame, CNameDlg::NewProject, doc);
    made.NameEdit()->ChangeValue("Alpha");
    click(&made, wxID_OK);
    ASSERT_EQ(wxID_OK, made.GetReturnCode());
    // Alpha still exists in the list, but no project is open, which is the case Export must
    // refuse.
    ASSERT_EQ(prjErrOk, mgr.ClosePrj());
    ASSERT_FALSE(doc.HasProject());
    CPrjMgrDlg dlg(frame, doc);
    dlg.Model().SetSelection(0);
    dlg.Refill();
    // Export is enabled by the selection alone, even though nothing is open.
    ASSERT_TRUE(dlg.Button(CPrjMgrDlg::idExport)->IsEnabled());
    click(&dlg, CPrjMgrDlg::idExport);
    EXPECT_EQ(strings{"There is no active project!"}, prompts.shown);
    EXPECT_TRUE(prompts.fileCaptions.empty()) << "no file is asked for";
}

// Whether the name edit holds text with all of it selected (ready to be typed over).
bool wholeNameSelected(wxTextCtrl* edit, const char* text) {
    // The selection runs from the first character up to the end. For "a/b" that means from 0 to 3.
    long from = 0, to = 0;
    edit->GetSelection(&from, &to);
    return edit->GetValue() == text && from == 0 && to == long(edit->GetValue().length());
}

TEST_F(GuiTest, ARefusedSaveAsSaysWhyAndKeepsItsDialogOpen) {
    // Alpha exists, so "alpha" clashes with it when case is ignored. "a/b" is refused for its
    // slash.
    ASSERT_TRUE(cmd().NewPrj(u"Alpha", u""));
    ASSERT_TRUE(cmd().NewPrj(u"Beta", u""));
    CNameDlg dlg(frame, CNameDlg::SaveAs, doc);
    dlg.Show();
    for (const char* refused : {"alpha", "a/b"}) {
        prompts.shown.clear();
        dlg.NameEdit()->ChangeValue(refused);
        // The caret is left at the end with nothing selected. A full selection found after the
        // click can only have come from the dialog's refusal.
        dlg.NameEdit()->SetInsertionPointEnd();
        click(&dlg, wxID_OK);
        EXPECT_EQ(strings{"Name exists or is invaild. Please give another new name."}, prompts.shown) << refused;
        EXPECT_TRUE(dlg.IsShown()) << refused;
        EXPECT_EQ(0, dlg.GetReturnCode()) << refused;
        EXPECT_TRUE(wholeNameSelected(dlg.NameEdit(), refused)) << refused;
        // A refused name leaves the open project as Beta.
        EXPECT_EQ(u"Beta", doc.GetTitle().Str());
    }
    prompts.shown.clear();
    dlg.NameEdit()->ChangeValue("Gamma");
    click(&dlg, wxID_OK);
    EXPECT_EQ(wxID_OK, dlg.GetReturnCode());
    EXPECT_TRUE(prompts.shown.empty());
    EXPECT_EQ(u"Gamma", doc.GetTitle().Str());
}

TEST_F(GuiTest, ARefusedRenameKeepsItsDialogOpenWithTheNameSelected) {
    for (const char16_t* name : {u"Alpha", u"Beta"}) ASSERT_TRUE(cmd().NewPrj(name, u""));
    CPrjMgrDlg mgrDlg(frame, doc);
    int tries = 0;
    mgrDlg.SetRenameAsker([&](const vuWString_C& oldName, const CRenameDlg::rename_F& rename) {
        EXPECT_EQ(u"Beta", oldName.Str());
        // A real rename dialog, shown modeless, is driven from inside the asker. Each refusal must
        // leave it open so the next try can be made in the same dialog.
        CRenameDlg dlg(&mgrDlg, oldName, doc.Prompts(), rename);
        dlg.Show();
        for (const char* refused : {"alpha", "a/b"}) {
            prompts.shown.clear();
            dlg.NameEdit()->ChangeValue(refused);
            dlg.NameEdit()->SetInsertionPointEnd();
            click(&dlg, wxID_OK);
            ++tries;
            EXPECT_EQ(strings{"Name exists or is invaild. Please give another new name."}, prompts.shown);
            EXPECT_TRUE(dlg.IsShown()) << refused;
            EXPECT_EQ(0, dlg.GetReturnCode()) << refused;
            EXPECT_TRUE(wholeNameSelected(dlg.NameEdit(), refused)) << refused;
        }
        dlg.NameEdit()->ChangeValue("Delta");
        click(&dlg, wxID_OK);
        EXPECT_EQ(wxID_OK, dlg.GetReturnCode());
    });
    // The manager opens with the open project, Beta, selected, so the rename asks about Beta.
    ASSERT_EQ("Beta", mgrDlg.List()->GetStringSelection()) << "the open project";
    click(&mgrDlg, CPrjMgrDlg::idRename);
    // Two refusals were counted, which proves the asker ran and saw each refused name.
    EXPECT_EQ(2, tries);
    EXPECT_EQ((strings{"Alpha", "Delta"}), listed(mgrDlg.List()));
    EXPECT_EQ("Delta", mgrDlg.List()->GetStringSelection());
    EXPECT_EQ(u"Delta", doc.GetTitle().Str());
}

TEST_F(GuiTest, ImportSelectsTheImportedProjectsAndCancelShowsNoManager) {
    ASSERT_TRUE(cmd().NewPrj(u"Tour", u""));
    ASSERT_TRUE(cmd().ExportPrj(t.w("Tour.bwm")));
    ASSERT_TRUE(cmd().ExportPrj(t.w("Walk.bwm")));
    // No file list is scripted yet, so the file choice gives nothing and no manager is shown.
    EXPECT_EQ(wxID_CANCEL, RunImportProjectManager(frame, doc)) << "the file choice cancelled";
    CPrjMgrDlg dlg(frame, doc);
    // A single file choice returns both archives. The one scripted answer applies to the question
    // about the existing Tour.
    prompts.files = {{vuWString_C(t.w("Tour.bwm")), vuWString_C(t.w("Walk.bwm"))}};
    prompts.answers = {P::answerNo};  // do not replace Tour: it comes in as Tour2
    click(&dlg, CPrjMgrDlg::idImport);
    EXPECT_EQ((strings{"Tour", "Tour2", "Walk"}), listed(dlg.List()));
    // After the import, the last archive brought in is the one selected.
    EXPECT_EQ("Walk", dlg.List()->GetStringSelection()) << "the last imported";
}

TEST_F(GuiTest, DroppedArchivesAreImportedAndOtherFilesIgnored) {
    wxArrayString files;
    files.Add(wxString::FromUTF8(t.p("notes.txt")));
    // A file not ending in .bwm is not counted as taken. Its result is 0 and no message is shown.
    EXPECT_EQ(0, frame->ImportDroppedFiles(files));
    files.Clear();
    files.Add(wxString::FromUTF8(t.p("missing.BWM")));
    // The extension matches whatever its case. A missing archive is still counted as taken, even
    // though its import then fails with a message.
    EXPECT_EQ(1, frame->ImportDroppedFiles(files));
    EXPECT_EQ(strings{"Failed to open project - " + t.p("missing.BWM") + ".\nCannot open the archive \"" +
                      t.p("missing.BWM") + "\": No such file or directory."},
              prompts.shown) << "the reason follows the message";
    EXPECT_FALSE(t.exists("prog/cmd.log")) << "an import from outside the dialogs is not recorded";
}

// The archive named on the command line: a failed import says what was wrong with it below the
// line that names it, as the handheld's import does.
TEST_F(GuiTest, CommandLineImportGivesTheReason) {
    // junk.bwm exists but is not an archive, while missing.bwm does not exist at all. Both imports
    // must fail with a reason.
    t.write("junk.bwm", "not an archive at all");
    for (const char* file : {"junk.bwm", "missing.bwm"}) {
        prompts.shown.clear();
        EXPECT_EQ(wxID_CLOSE, RunCommandLineImport(frame, doc, vuWString_C(t.w(file))));
        ASSERT_EQ(1u, prompts.shown.size()) << file;
        const std::string head = "Failed to open project - " + t.p(file) + ".\n";
        // Only the head is compared, since the reason's wording comes from the archive reader. The
        // next check requires that some text follows the head.
        EXPECT_EQ(head, prompts.shown[0].substr(0, head.size())) << file;
        EXPECT_GT(prompts.shown[0].size(), head.size()) << "a reason follows: " << prompts.shown[0];
    }
}

// Enter in the folder's text (a real key press through the X server) accepts the Options dialog
// and the folder picker as their OK does, as in every other dialog of the program.
TEST_F(GuiTest, EnterInTheFolderTextAcceptsTheOptionsDialogAndThePicker) {
    // The folder must exist on disk for the dialog to accept it.
    std::filesystem::create_directories(t.p("elsewhere"));
    const wxString elsewhere = vuToWxString(t.w("elsewhere"));
    std::u16string stored;
    // The second callable keeps the folder it is given in stored and reports success. stored stays
    // empty if the dialog never applied the folder.
    optionsApply_S apply{mgr, [] { return true; }, [&stored](std::u16string_view f) {
                             stored = f;
                             return true;
                         }};
    memoryHistoryStore_C history;
    // Shows, raises and focuses the window, then lets events run for about 200 ms (10 rounds of 20
    // ms) so focus is in place before the key. It then sends a real Return and waits up to 2 s
    // (100 rounds) for the dialog to hide. It returns the dialog's return code even if the dialog
    // never closed.
    auto enterIn = [](wxDialog* dlg, wxWindow* text) {
        dlg->Show();
        dlg->Raise();
        text->SetFocus();
        for (int i = 0; i < 10; ++i) {
            wxYield();
            wxMilliSleep(20);
        }
        wxUIActionSimulator().Char(WXK_RETURN);
        for (int i = 0; i < 100 && dlg->IsShown(); ++i) {
            wxYield();
            wxMilliSleep(20);
        }
        return dlg->GetReturnCode();
    };

    // Made with new and ended with Destroy, as wx top-level windows are.
    auto* options = new COptionsDlg(frame, apply, prompts, history);
    options->FolderEdit()->ChangeValue(elsewhere);
    EXPECT_EQ(wxID_OK, enterIn(options, options->FolderEdit()));
    EXPECT_FALSE(stored.empty()) << "the folder was taken";
    options->Destroy();

    // The picker starts at the scratch workspace's root. The typed folder, not the starting one,
    // must come back as the chosen folder.
    auto* picker = new CXFolderDialog(frame, t.w(""), prompts, history);
    picker->FolderBox()->ChangeValue(elsewhere);
    EXPECT_EQ(wxID_OK, enterIn(picker, picker->FolderBox()));
    EXPECT_EQ(vuFromWxString(elsewhere), picker->GetChosenFolder());
    picker->Destroy();
}

}  // namespace
