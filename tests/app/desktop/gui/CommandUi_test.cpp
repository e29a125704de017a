// Menus and tool bars built from the command catalogue, and the main frame's commands running
// through the chain: real wx windows under a virtual display.
#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/aui/auibar.h>
#include <wx/menu.h>
#include <wx/toolbar.h>

#include <memory>
#include <string>
#include <vector>

#include "app/desktop/wxbase/CommandUi.h"
#include "app/desktop/gui/MainFrame.h"
#include "app/desktop/logic/DesktopCommands.h"

namespace {

using strings = std::vector<std::string>;

// Gives a menu's item labels in order, with each separator as "-", so the result can be compared
// with catalogueLabels().
strings itemLabels(const wxMenu* menu) {
    strings out;
    for (const wxMenuItem* item : menu->GetMenuItems())
        out.push_back(item->IsSeparator() ? "-" : item->GetItemLabel().utf8_string());
    return out;
}

// Gives the labels the catalogue expects for a list of ids, with cmdSeparator as "-". The result
// of FindDesktopCommand is dereferenced, so every other id must be in the catalogue.
strings catalogueLabels(std::span<const int> items) {
    strings out;
    for (int id : items) out.push_back(id == cmdSeparator ? "-" : DesktopMenuLabel(*FindDesktopCommand(id)));
    return out;
}

// The pixels of a bitmap, to compare two pictures.
std::vector<unsigned char> pixels(const wxBitmap& b) {
    // Both bitmaps are turned into images so they can be compared byte for byte, whatever their
    // native form.
    const wxImage img = b.ConvertToImage();
    // Copies the RGB plane, which is three bytes per pixel. A 16 x 16 bitmap gives 768 bytes.
    std::vector<unsigned char> out(img.GetData(), img.GetData() + size_t(img.GetWidth()) * img.GetHeight() * 3);
    // The alpha plane is appended when there is one (256 more bytes at 16 x 16). Two pictures
    // match only if their size, colours and alpha presence all agree.
    if (img.HasAlpha()) out.insert(out.end(), img.GetAlpha(), img.GetAlpha() + size_t(img.GetWidth()) * img.GetHeight());
    return out;
}

TEST(CommandUi, MenuBarHasTheMenusInOrderWithTheirItems) {
    std::unique_ptr<wxMenuBar> bar(BuildDesktopMenuBar());
    strings titles;
    for (size_t i = 0; i < bar->GetMenuCount(); ++i) titles.push_back(bar->GetMenuLabel(i).utf8_string());
    EXPECT_EQ((strings{"&File", "&View", "&Map", "&POI", "&Tool", "&Help"}), titles);
    // The count is asserted before the loop so that GetMenu(i) stays in range for every catalogue
    // menu.
    const auto menus = DesktopMainMenu();
    ASSERT_EQ(menus.size(), bar->GetMenuCount());
    for (size_t i = 0; i < menus.size(); ++i) EXPECT_EQ(catalogueLabels(menus[i].items), itemLabels(bar->GetMenu(i)));

    wxMenuItem* save = bar->FindItem(cmdSaveProject);
    ASSERT_NE(nullptr, save);
    // GetAccel returns a new entry that the caller owns, or null when the item has no shortcut.
    // The unique_ptr frees it.
    std::unique_ptr<wxAcceleratorEntry> key(save->GetAccel());
    ASSERT_TRUE(key);
    EXPECT_EQ(wxACCEL_CTRL, key->GetFlags());
    EXPECT_EQ('S', key->GetKeyCode());
    EXPECT_EQ("Save the open project", save->GetHelp().utf8_string());
    EXPECT_TRUE(bar->FindItem(cmdViewBrowser)->IsCheckable());
    EXPECT_TRUE(bar->FindItem(cmdMapShowExternalPOI)->IsCheckable());
    wxMenuItem* themes = bar->FindItem(cmdViewThemeMenu);
    ASSERT_NE(nullptr, themes);
    ASSERT_NE(nullptr, themes->GetSubMenu()) << "an empty sub-menu for the theme list";
}

TEST(CommandUi, ToolsCarryTheirPicturesAndTheMenuShowsTheSamePicture) {
    // The frame is the parent of both tool bars and frees them when it is destroyed at the end of
    // the test.
    auto* frame = new wxFrame(nullptr, wxID_ANY, "tools");
    auto* plain = new wxToolBar(frame, wxID_ANY);
    AddDesktopTools(plain, DesktopMapEditorToolBar());
    plain->Realize();
    auto* aui = new wxAuiToolBar(frame, wxID_ANY);
    AddDesktopTools(aui, DesktopZoomToolBar());
    aui->Realize();

    // GetToolsCount counts separators too, so it matches the catalogue list's full length.
    EXPECT_EQ(DesktopMapEditorToolBar().size(), size_t(plain->GetToolsCount()));
    for (int id : DesktopMapEditorToolBar()) {
        // Separators have no command id to look up, so they are skipped.
        if (id == cmdSeparator) continue;
        const wxToolBarToolBase* tool = plain->FindById(id);
        ASSERT_NE(nullptr, tool) << id;
        EXPECT_TRUE(tool->GetNormalBitmapBundle().IsOk()) << tool->GetShortHelp();
        EXPECT_EQ(std::string(FindDesktopCommand(id)->tip), tool->GetShortHelp().utf8_string());
    }
    EXPECT_TRUE(plain->FindById(cmdAddNewPOI)->CanBeToggled()) << "Add New POI stays pressed while armed";
    EXPECT_FALSE(plain->FindById(cmdInsertMap)->CanBeToggled());

    // This loop skips nothing. Every entry of the zoom tool bar list must be a real tool, three in
    // all.
    ASSERT_EQ(3, aui->GetToolCount());
    for (int id : DesktopZoomToolBar()) {
        const wxAuiToolBarItem* tool = aui->FindTool(id);
        ASSERT_NE(nullptr, tool) << id;
        EXPECT_TRUE(tool->GetBitmapBundle().IsOk()) << id;
    }
    EXPECT_EQ("Fit to window", aui->FindTool(cmdZoomFit)->GetShortHelp().utf8_string());

    // One picture per command: the Insert Map item shows the tool's picture, at both sizes.
    std::unique_ptr<wxMenuBar> bar(BuildDesktopMenuBar());
    // The menu and the plain tool bar are built separately. Equal pixels at 16 and 32 show that
    // both got their picture from the same per-command source.
    const wxBitmapBundle inMenu = bar->FindItem(cmdInsertMap)->GetBitmapBundle();
    const wxBitmapBundle onTool = plain->FindById(cmdInsertMap)->GetNormalBitmapBundle();
    for (int px : {16, 32}) {
        SCOPED_TRACE(px);
        const wxBitmap a = inMenu.GetBitmap(wxSize(px, px)), b = onTool.GetBitmap(wxSize(px, px));
        ASSERT_TRUE(a.IsOk() && b.IsOk());
        EXPECT_EQ(wxSize(px, px), a.GetSize());
        EXPECT_EQ(pixels(a), pixels(b));
    }
    // This guards against every command getting the same picture. Insert Map and Remove Map must
    // differ at 16 px.
    EXPECT_NE(pixels(inMenu.GetBitmap(wxSize(16, 16))),
              pixels(DesktopCommandBitmap(cmdRemoveMap).GetBitmap(wxSize(16, 16))))
        << "each command its own picture";
    EXPECT_FALSE(DesktopCommandBitmap(cmdAppAbout).IsOk()) << "a command without a picture";
    // Destroy also takes down the two tool bars, which are the frame's children.
    frame->Destroy();
}

TEST(CommandUi, ZoomMenuAndKeys) {
    // The menu is built straight from the zoom list, with no menu bar around it.
    std::unique_ptr<wxMenu> menu(BuildDesktopMenu(DesktopZoomMenu()));
    EXPECT_EQ(catalogueLabels(DesktopZoomMenu()), itemLabels(menu.get()));
    EXPECT_TRUE(menu->FindItem(cmdZoom125)->IsCheckable()) << "the view's zoom carries the mark";
    // This only checks that an accelerator table can be built from the catalogue, not which keys
    // it holds.
    EXPECT_TRUE(BuildDesktopAccelerators().IsOk());
}

// The frame's menu bar takes its states from the chain; a command nobody serves is disabled.
TEST(CommandUi, FrameCommandsRunThroughTheChain) {
    auto* frame = new CMainFrame(nullptr);
    frame->Show();
    wxMenuBar* bar = frame->GetMenuBar();
    ASSERT_EQ(6u, bar->GetMenuCount());

    // Menu states are refreshed only by update-UI events. Each check below therefore follows an
    // UpdateWindowUI call that asks the chain again.
    frame->UpdateWindowUI(wxUPDATE_UI_RECURSE);
    EXPECT_FALSE(bar->IsEnabled(cmdMapShowCalibPnt)) << "no map view serves it";
    EXPECT_FALSE(bar->IsEnabled(cmdSaveProject)) << "no document";
    EXPECT_TRUE(bar->IsEnabled(cmdAppAbout));
    EXPECT_TRUE(bar->IsEnabled(cmdAppExit));
    EXPECT_TRUE(bar->IsEnabled(cmdViewBrowser)) << "the frame's own toggle";

    // A handler registered in the frame's place serves the command, state and run.
    bool shown = true;
    int toggles = 0;
    // Add takes the id, the action, and a state rule. Here the rule enables the item and mirrors
    // `shown` into its check mark.
    frame->FrameCommands().Add(
        cmdMapShowCalibPnt, [&] { shown = !shown; ++toggles; },
        [&](cmdState_S& s) { s.enabled = true; s.checked = shown; });
    frame->UpdateWindowUI(wxUPDATE_UI_RECURSE);
    EXPECT_TRUE(bar->IsEnabled(cmdMapShowCalibPnt));
    EXPECT_TRUE(bar->IsChecked(cmdMapShowCalibPnt));
    // A menu event sent to the frame reaches the registered action. `shown` goes from true to
    // false, so the next update clears the mark.
    frame->ProcessWindowEvent(*std::make_unique<wxCommandEvent>(wxEVT_MENU, cmdMapShowCalibPnt));
    EXPECT_EQ(1, toggles);
    frame->UpdateWindowUI(wxUPDATE_UI_RECURSE);
    EXPECT_FALSE(bar->IsChecked(cmdMapShowCalibPnt));

    // The application object's own handlers are the chain's last place.
    int options = 0;
    auto run = [&](wxCommandEvent&) { ++options; };
    auto update = [](wxUpdateUIEvent& e) { e.Enable(true); };
    // Handlers bound on the application object are reached only when no earlier place in the chain
    // handles the id.
    wxTheApp->Bind(wxEVT_MENU, run, cmdOptions);
    wxTheApp->Bind(wxEVT_UPDATE_UI, update, cmdOptions);
    frame->UpdateWindowUI(wxUPDATE_UI_RECURSE);
    EXPECT_TRUE(bar->IsEnabled(cmdOptions));
    frame->ProcessWindowEvent(*std::make_unique<wxCommandEvent>(wxEVT_MENU, cmdOptions));
    // The run handler must fire once. A second count would mean the event was handled and then
    // passed on up as well.
    EXPECT_EQ(1, options) << "run once, not again by the event going up to the application";
    // With the update rule gone, the item stays enabled only because a run handler is still bound.
    wxTheApp->Unbind(wxEVT_UPDATE_UI, update, cmdOptions);
    frame->UpdateWindowUI(wxUPDATE_UI_RECURSE);
    EXPECT_TRUE(bar->IsEnabled(cmdOptions)) << "a command the application runs, without an update rule";
    // With both handlers gone, nothing serves cmdOptions, so it falls back to disabled.
    wxTheApp->Unbind(wxEVT_MENU, run, cmdOptions);
    frame->UpdateWindowUI(wxUPDATE_UI_RECURSE);
    EXPECT_FALSE(bar->IsEnabled(cmdOptions));

    frame->Destroy();
    // This lets the events queued by Destroy run before the test returns.
    wxYield();
}

}  // namespace
