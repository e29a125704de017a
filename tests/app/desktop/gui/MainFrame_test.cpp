#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/menu.h>

#include "app/desktop/gui/MainFrame.h"
#include "app/desktop/logic/DesktopCommandIds.h"

namespace {

TEST(MainFrameTest, ShowsTheProjectMenus) {
    auto* frame = new CMainFrame;
    frame->Show();
    wxYield();
    wxMenuBar* bar = frame->GetMenuBar();
    ASSERT_NE(nullptr, bar);
    for (int id : {cmdNewProject, cmdOpenProject, cmdSaveProject, cmdSaveProjectAs, cmdSaveAsTemplate,
                   cmdImportProject, cmdExportProject, cmdInsertMap, cmdRemoveMap, cmdProjectManager, cmdAppAbout}) {
        EXPECT_NE(nullptr, bar->FindItem(id)) << id;
    }
    EXPECT_EQ("Untitled - Ravlet", frame->GetTitle());
    frame->Destroy();
    wxYield();
}

}  // namespace
