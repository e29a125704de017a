/*
 * Checks folderHistory_C, which keeps a list of folders as numbered values named by EntryName(i),
 * such as "Folder0000", plus one value "Folder" for the last choice, all in a history store. The
 * tests give it a memoryHistoryStore_C, whose values map is the whole store, or a
 * settingsHistoryStore_C over one section of a settings file. A history is used in order:
 * SetMaxItems, then Read or Push, then Items, Selection and Text; SetText followed by Write stores
 * the list back. The last test checks the folder texts the options dialog shows.
 */
#include "app/desktop/dialogs/options/FolderHistory.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "base/settings/Registry.h"
#include "base/vusys/vuText.h"

namespace {

using items = std::vector<std::u16string>;

// Each row is read into a fresh store and history. In the second row "/b/" matches item 1 "/B/"
// without case, so Selection is 1 while Text keeps "/b/" as stored. In the first row Folder0002 is
// never read because Folder0001 is missing.
TEST(FolderHistory, ReadStopsAtTheFirstGapAndSelectsTheLastEntry) {
    struct row {
        std::map<std::u16string, std::u16string> stored;
        std::set<std::u16string> existing;  // empty: no existence check
        items want;
        int selection;
        std::u16string text;
        const char* why;
    };
    const row cases[] = {
        {{{u"Folder0000", u"/a/"}, {u"Folder0002", u"/c/"}}, {}, {u"/a/"}, -1, u"", "a gap ends the list"},
        {{{u"Folder0000", u"/a/"}, {u"Folder0001", u"/B/"}, {u"Folder", u"/b/"}}, {}, {u"/a/", u"/B/"}, 1, u"/b/",
         "the last entry selects its item without case"},
        {{{u"Folder0000", u"/a/"}, {u"Folder", u"/z/"}}, {}, {u"/a/"}, -1, u"/z/", "no item: the edit shows it"},
        {{{u"Folder0000", u"/gone/"}, {u"Folder0001", u"/b/"}}, {u"/b/"}, {u"/b/"}, -1, u"",
         "folders that no longer exist are skipped"},
    };
    for (const row& c : cases) {
        SCOPED_TRACE(c.why);
        memoryHistoryStore_C store;
        store.values = c.stored;
        std::function<bool(std::u16string_view)> exists;
        // The lambda holds c by reference, which stays valid because h is destroyed within the
        // same iteration.
        if (!c.existing.empty()) exists = [&c](std::u16string_view p) { return c.existing.count(std::u16string(p)) > 0; };
        folderHistory_C h(store, exists);
        h.SetMaxItems(folderHistory_C::pickerMaxItems);
        h.Read();
        EXPECT_EQ(c.want, h.Items());
        EXPECT_EQ(c.selection, h.Selection());
        EXPECT_EQ(c.text, h.Text());
    }
}

TEST(FolderHistory, AcceptingWritesTheChoiceFirstAndDropsStaleValues) {
    memoryHistoryStore_C store;
    // Sixty entries, Folder0000 to Folder0059, then a gap at 60 before Folder0061.
    for (int i = 0; i < 60; ++i) store.values[folderHistory_C::EntryName(i)] = u"/f" + vuUtf8ToUtf16(std::to_string(i)) + u"/";
    store.values[u"Folder0061"] = u"/beyond a gap/";
    folderHistory_C h(store);
    h.SetMaxItems(folderHistory_C::pickerMaxItems);
    h.Read();
    ASSERT_EQ(50u, h.Items().size()) << "at most 50 read";
    // After Write the list is /F3/, then /f0/ to /f49/ without /f3/: 1 + 49 = 50 entries, so
    // Folder0050 to Folder0059 are left over and removed.
    h.SetText(u"  /F3/  ");
    h.Write();
    EXPECT_EQ(u"/F3/", store.values[u"Folder0000"]) << "trimmed, on top";
    EXPECT_EQ(u"/f0/", store.values[u"Folder0001"]) << "the others move down";
    EXPECT_EQ(u"/f4/", store.values[u"Folder0004"]) << "/f3/ is the same folder without case: dropped";
    EXPECT_EQ(u"/f49/", store.values[u"Folder0049"]) << "/f3/ gone, so the 50 read still fit";
    EXPECT_EQ(0u, store.values.count(u"Folder0050")) << "stale values deleted";
    EXPECT_EQ(0u, store.values.count(u"Folder0059"));
    EXPECT_EQ(u"/beyond a gap/", store.values[u"Folder0061"]) << "deletion stops at the first gap";
    EXPECT_EQ(u"/F3/", store.values[u"Folder"]);
}

// The rows run in order on one history with a limit of 3, each Push seeing the items the earlier
// rows left; Push returns 0 for the new top item, or -1 when nothing is added.
TEST(FolderHistory, PushTable) {
    memoryHistoryStore_C store;
    folderHistory_C h(store);
    h.SetMaxItems(3);
    struct row { const char16_t* push; int index; items want; const char* why; };
    const row cases[] = {
        {u"/a/", 0, {u"/a/"}, "first"},
        {u" ", -1, {u"/a/"}, "blank adds nothing"},
        {u"/b/", 0, {u"/b/", u"/a/"}, "newest on top"},
        {u"/A/", 0, {u"/A/", u"/b/"}, "an equal item without case moves up"},
        {u"/c/", 0, {u"/c/", u"/A/", u"/b/"}, "up to the maximum"},
        {u"/d/", 0, {u"/d/", u"/c/", u"/A/"}, "the oldest falls off"},
    };
    for (const row& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(c.index, h.Push(c.push));
        EXPECT_EQ(c.want, h.Items());
    }
}

// The settings file: values in the "FolderHistory" section, and deleted ones really gone.
TEST(FolderHistory, SettingsStoreWritesAndDeletesValues) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "ravlet-folder-history";
    std::filesystem::remove_all(dir);
    // Pointing XDG_CONFIG_HOME at an emptied temporary folder and resetting the settings files
    // makes the store start from nothing there.
    setenv("XDG_CONFIG_HOME", dir.c_str(), 1);
    RegResetSettingsFiles();
    {
        settingsHistoryStore_C store(folderHistory_C::section);
        ASSERT_TRUE(store.Write(u"Folder0000", u"/x/"));
        ASSERT_TRUE(store.Write(u"Folder0001", u"/y/"));
        store.Remove(u"Folder0001");
    }
    // The first store has gone out of scope and the files are reset, so the second store reads
    // only what reached the file.
    RegResetSettingsFiles();
    settingsHistoryStore_C again(folderHistory_C::section);
    EXPECT_EQ(u"/x/", again.Read(u"Folder0000"));
    EXPECT_EQ(u"", again.Read(u"Folder0001"));
    std::filesystem::remove_all(dir);
}

TEST(OptionsChecks, PickerAndWorkspaceFolderTexts) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path();
    EXPECT_EQ(u"", CheckPickerFolder(vuUtf8ToUtf16(dir.string())));
    EXPECT_EQ(u"The folder '/no/such/folder' isn't accessible.", CheckPickerFolder(u"/no/such/folder"));
    // A trailing slash is added only when the text lacks one.
    EXPECT_EQ(u"/a/b/", WorkspaceFolderText(u"/a/b"));
    EXPECT_EQ(u"/a/b/", WorkspaceFolderText(u"/a/b/"));
}

}  // namespace
