// The command catalogue against the program's menu, tool bar and key tables as the users know
// them: every text is written out here, so a changed text, a lost mnemonic or key, a command in
// the wrong menu or a missing picture shows up.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "app/desktop/logic/DesktopCommands.h"

namespace {

using strings = std::vector<std::string>;

// What a list of items shows: each item's menu label, "-" for a separator.
strings labels(std::span<const int> items) {
    strings out;
    for (int id : items) {
        if (id == cmdSeparator) {
            out.push_back("-");
            continue;
        }
        // An id with no catalogue entry shows as "<missing id>" instead of being dereferenced, so
        // a bad id appears in the failure text.
        const desktopCommand_S* c = FindDesktopCommand(id);
        out.push_back(c ? DesktopMenuLabel(*c) : "<missing " + std::to_string(id) + ">");
    }
    return out;
}

// Same walk as labels but gives each command's tooltip; separators give "-", unknown ids
// "<missing>".
strings tips(std::span<const int> items) {
    strings out;
    for (int id : items) {
        const desktopCommand_S* c = FindDesktopCommand(id);
        // The separator check comes first, so a separator never needs a catalogue entry here.
        out.push_back(id == cmdSeparator ? "-" : c ? std::string(c->tip) : "<missing>");
    }
    return out;
}

TEST(DesktopCommands, MainMenuHasEveryMenuItsItemsAndKeysInOrder) {
    // Each item: the command it runs and what it shows; {cmdSeparator, "-"} a separator.
    using item = std::pair<int, std::string>;
    const item sep{cmdSeparator, "-"};
    struct menu_S {
        std::string title;
        std::vector<item> items;
    };
    // Each label is written in full, with "&" before the mnemonic letter and the key after a tab,
    // so a changed mnemonic or key breaks the comparison.
    const std::vector<menu_S> expected = {
        {"&File",
         {{cmdNewProject, "&New Project...\tCtrl+N"}, {cmdOpenProject, "&Open Project...\tCtrl+O"}, sep,
          {cmdSaveProject, "&Save Project\tCtrl+S"}, {cmdSaveProjectAs, "Save Project &As..."},
          {cmdSaveAsTemplate, "Save Project As &Template..."}, sep, {cmdImportProject, "&Import Project..."},
          {cmdExportProject, "&Export Project..."}, sep, {cmdImportIcons, "Import I&cons..."}, sep,
          {cmdAppExit, "E&xit"}}},
        {"&View",
         {{cmdViewMenuBar, "&Menu Bar"}, {cmdViewToolbar, "&Toolbar"}, {cmdViewMapEditorBar, "&Map Editor bar"},
          {cmdViewStatusBar, "&Status Bar"}, sep, {cmdViewThemeSwitchBar, "UI Theme Switch Bar"},
          {cmdViewThemeMenu, "UI Theme"}, sep, {cmdViewProjectTree, "&Project Tree Pane"},
          {cmdViewPOIType, "P&OI Type Pane"}, {cmdViewOverview, "O&verview Pane"}, {cmdViewBrowser, "Browser Pane"},
          {cmdViewPOIList, "Object List Pane"}, {cmdViewPOIInfo, "POI Information Pane"},
          {cmdViewProperties, "Prope&rty Pane"}}},
        {"&Map",
         {{cmdInsertMap, "&Insert Map..."}, {cmdRemoveMap, "&Remove Map"}, sep,
          {cmdMapAddCalibPnt, "&Add Calibration Point"}, {cmdMapDeleteCalibPnt, "&Delete Calibration Point"},
          {cmdMapShowCalibPnt, "Show &Calibration Points"}, {cmdMapShowExternalPOI, "Show &External POI"}}},
        {"&POI", {{cmdAddNewPOI, "Add New POI"}, {cmdRemovePOI, "&Remove POI"}, sep,
                  {cmdMapShowPOIInfoTip, "Show POI Info &Tip"}}},
        {"&Tool", {{cmdProjectManager, "&Project Manager..."}, {cmdIconManager, "&Icon Manager..."}, sep,
                   {cmdOptions, "&Options..."}}},
        {"&Help", {{cmdAppAbout, "&About Ravlet..."}}},
    };
    const auto menus = DesktopMainMenu();
    // Menus are compared by count first, then one by one in order; SCOPED_TRACE tags every failure
    // inside with the expected menu title.
    ASSERT_EQ(expected.size(), menus.size());
    for (size_t i = 0; i < menus.size(); ++i) {
        SCOPED_TRACE(expected[i].title);
        EXPECT_EQ(expected[i].title, menus[i].title);
        const strings shown = labels(menus[i].items);
        std::vector<item> got;
        // Pairs each id with its shown label so a failing item reports both the command and its
        // text.
        for (size_t k = 0; k < menus[i].items.size(); ++k) got.emplace_back(menus[i].items[k], shown[k]);
        EXPECT_EQ(expected[i].items, got);
    }
    // The bar and pane toggles and the map view's switches show check marks.
    for (int id : {cmdViewMenuBar, cmdViewStatusBar, cmdViewThemeSwitchBar, cmdViewProperties, cmdMapShowCalibPnt,
                   cmdMapShowExternalPOI, cmdMapShowPOIInfoTip})
        EXPECT_EQ(cmdKind_E::check, FindDesktopCommand(id)->kind) << id;
    // The theme entry opens a submenu instead of running a command.
    EXPECT_EQ(cmdKind_E::submenu, FindDesktopCommand(cmdViewThemeMenu)->kind);
}

TEST(DesktopCommands, ToolBarsAndTheZoomMenu) {
    // The main and map editor bars are checked by their commands' menu labels, keys included; the
    // zoom bar below is checked by tooltips.
    EXPECT_EQ((strings{"&New Project...\tCtrl+N", "&Open Project...\tCtrl+O", "&Save Project\tCtrl+S"}),
              labels(DesktopMainToolBar()));
    EXPECT_EQ((strings{"&Insert Map...", "&Remove Map", "-", "Add New POI", "&Remove POI", "Show &External POI",
                       "Show POI Info &Tip", "-", "&Add Calibration Point", "&Delete Calibration Point",
                       "Show &Calibration Points"}),
              labels(DesktopMapEditorToolBar()));
    EXPECT_EQ((strings{"Zoom to 100%", "Fit to window", "Area zoom"}), tips(DesktopZoomToolBar()));
    // Zoom in, zoom out, a separator, then fixed percentages from largest to smallest.
    EXPECT_EQ((strings{"Zoom &In", "Zoom &Out", "-", "400%", "200%", "150%", "125%", "100%", "75%", "50%", "25%",
                       "10%"}),
              labels(DesktopZoomMenu()));
}

TEST(DesktopCommands, KeysReachTheirCommands) {
    // Every accelerator in table order as key text and command id; each must also have a catalogue
    // entry.
    const std::vector<std::pair<std::string, int>> expected = {
        {"Ctrl+N", cmdNewProject}, {"Ctrl+O", cmdOpenProject}, {"Ctrl+P", cmdPrint},
        {"Ctrl+S", cmdSaveProject}, {"F6", cmdNextPane},       {"Shift+F6", cmdPrevPane},
        {"Ctrl+Alt+R", cmdRegressionMenu},
    };
    std::vector<std::pair<std::string, int>> keys;
    for (const cmdAccel_S& a : DesktopAccelerators()) {
        keys.emplace_back(a.keys, a.id);
        EXPECT_NE(nullptr, FindDesktopCommand(a.id)) << a.keys;
    }
    EXPECT_EQ(expected, keys);
    // A key a menu shows must be the key that runs it.
    for (const cmdMenu_S& m : DesktopMainMenu())
        for (int id : m.items)
            if (const desktopCommand_S* c = FindDesktopCommand(id); c && !c->accel.empty()) {
                bool found = false;
                for (const cmdAccel_S& a : DesktopAccelerators()) found |= a.id == id && a.keys == c->accel;
                EXPECT_TRUE(found) << c->text;
            }
}

// wx refuses menu ids of 32767 and above and keeps those up to 5999 for itself; two commands
// with one id would run each other.
TEST(DesktopCommands, EveryIdIsUniqueAndInOurRange) {
    // insert's .second is false for an id already seen, which flags the duplicate; the 6000 and
    // 32767 bounds follow the rule above.
    std::set<int> seen;
    for (const desktopCommand_S& c : DesktopCommands()) {
        SCOPED_TRACE(std::string(c.text));
        EXPECT_TRUE(seen.insert(c.id).second) << "id " << c.id << " twice";
        EXPECT_GE(c.id, 6000);
        EXPECT_LT(c.id, 32767);
        EXPECT_FALSE(c.text.empty());
        EXPECT_FALSE(c.help.empty());
        EXPECT_FALSE(c.tip.empty());
    }
    // Neither the separator nor the id just below the range may be found as a command.
    EXPECT_EQ(nullptr, FindDesktopCommand(cmdSeparator));
    EXPECT_EQ(nullptr, FindDesktopCommand(5999));
}

// Reads a PNG's width and height from its header; {0, 0} when the file is missing or no PNG.
std::pair<uint32_t, uint32_t> pngSize(const std::string& path) {
    // A PNG begins with an 8-byte signature and then the IHDR chunk's length and type, so width
    // and height are the big-endian 32-bit words at bytes 16 and 20; 24 bytes cover both.
    std::ifstream in(path, std::ios::binary);
    unsigned char h[24] = {};
    // A file shorter than 24 bytes, or a missing one, fails the read and gives {0, 0}.
    if (!in.read(reinterpret_cast<char*>(h), sizeof h)) return {0, 0};
    if (h[0] != 0x89 || h[1] != 'P' || h[2] != 'N' || h[3] != 'G') return {0, 0};
    // Bytes are shifted in most significant first: 00 00 00 10 gives 16.
    auto be32 = [&](int at) { return uint32_t(h[at]) << 24 | uint32_t(h[at + 1]) << 16 | h[at + 2] << 8 | h[at + 3]; };
    return {be32(16), be32(20)};
}

TEST(DesktopCommands, EveryToolHasATipAndAPictureAtBothSizes) {
    const std::string folder = RAVLET_TEST_DATA_DIR "/../../res/desktop/commands/";
    std::set<std::string_view> pictures;
    // Gathers each distinct picture name from the whole catalogue, so a picture shared by several
    // commands is checked once.
    for (const desktopCommand_S& c : DesktopCommands())
        if (!c.picture.empty()) pictures.insert(c.picture);
    // Every tool bar command must name a picture; separators are skipped.
    for (auto bar : {DesktopMainToolBar(), DesktopMapEditorToolBar(), DesktopZoomToolBar()})
        for (int id : bar) {
            if (id == cmdSeparator) continue;
            const desktopCommand_S* c = FindDesktopCommand(id);
            ASSERT_NE(nullptr, c) << id;
            EXPECT_FALSE(c->picture.empty()) << c->text;
        }
    for (std::string_view name : pictures) {
        SCOPED_TRACE(std::string(name));
        // Each picture must exist as name-16.png at 16 x 16 and name-32.png at 32 x 32; a missing
        // file reads as {0, 0} and fails.
        EXPECT_EQ((std::pair<uint32_t, uint32_t>{16, 16}), pngSize(folder + std::string(name) + "-16.png"));
        EXPECT_EQ((std::pair<uint32_t, uint32_t>{32, 32}), pngSize(folder + std::string(name) + "-32.png"));
    }
}

}  // namespace
