/*
 * Tests the icon-picture caches that turn icon names into indices in an image list. Opening a
 * project through the manager fills the project cache. Each icon file is loaded into the list
 * once. A missing or unreadable icon gets the default picture's index, and the next project's open
 * empties the cache. The system cache neither loads nor caches icons here, and it tries a missing
 * default picture only once.
 */
#include "app/handheld/workspace/IconPictures.h"

#include <gtest/gtest.h>

#include <map>

#include "app/handheld/workspace/PrjWorkspaceMgr.h"
#include "base/project/PrjDBSession.h"
#include "base/vusys/vuText.h"
#include "base/workspace/IconMgr.h"
#include "tests/support/archiveTestUtil.h"

namespace {

using namespace archiveTest;
using handheld::IconPictures_C;

// An image list that "loads" files whose content starts with "png" and counts every load.
struct countingList : IconPictureList_V {
    // Never cleared, so load counts survive a change of project.
    std::vector<std::string> loaded;  // every path asked for, in order
    std::vector<std::string> images;  // the content of each image, by index
    int AddPicture(std::u16string_view path) override {
        const std::string p = vuUtf16ToUtf8(path);
        loaded.push_back(p);
        const std::string bytes = readFile(p);
        // Only content starting with "png" counts as a picture. Anything else fails with -1.
        if (bytes.compare(0, 3, "png") != 0) return -1;
        images.push_back(bytes);
        // The index is the picture's position in images.
        return static_cast<int>(images.size()) - 1;
    }
    void RemoveAll() override { images.clear(); }
    // Returns "-" for any index outside the list, including -1.
    std::string imageOf(int index) const { return index >= 0 && index < (int)images.size() ? images[index] : "-"; }
};

// Creates only the project's files, with no maps or POIs.
void makeProject(const std::string& folder) {
    fs::create_directories(folder);
    PrjDBSession_C session;
    ASSERT_TRUE(session.CreateFiles(vuUtf8ToUtf16(folder + "/")));
}

// Rules 1 to 3, through the manager's open as the program runs it.
TEST(IconPictures, LoadOnceDefaultForFailuresAndEmptiedByTheNextProject) {
    testFolder_C s{"hhws"};
    writeFile(s.Native("prog/Res/Generic_Type.png"), "png default");
    makeProject(s.Native("ws/Tour"));
    writeFile(s.Native("ws/Tour/icon/Bus.png"), "png Tour's bus");
    writeFile(s.Native("ws/Tour/icon/Broken.png"), "not a picture");
    writeFile(s.Native("ws/Tour/icon/Tram.jpg"), "png Tour's tram");
    makeProject(s.Native("ws/Walk"));
    writeFile(s.Native("ws/Walk/icon/Bus.png"), "png Walk's bus");

    countingList list;
    IconPictures_C& pictures = handheld::ProjectIconPictures();
    pictures.SetImageList(&list);
    handheld::PrjWorkspaceMgr_C mgr;
    mgr.Init(s.File("prog"));
    ASSERT_EQ(prjErrOk, mgr.SetWorkspace(s.File("ws")));
    PrjErr err = -1;
    mgr.OpenPrj(u"Tour", err);
    ASSERT_EQ(prjErrOk, err) << vuUtf16ToUtf8(mgr.GetLastErrorText());

    // There are three entries: Bus, Broken and Tram. A .jpg file counts too, and the default
    // picture is not an entry.
    EXPECT_EQ(3u, pictures.GetEntryCount());
    const int fallback = pictures.GetDefaultIndex();
    EXPECT_EQ("png default", list.imageOf(fallback));
    EXPECT_EQ("png Tour's bus", list.imageOf(pictures.GetIconIndex(u"Bus")));
    // A loaded icon's bitmap is its index. For the default cases it is -1.
    EXPECT_EQ(pictures.GetIconIndex(u"Bus"), pictures.GetIconBitmap(u"Bus"));
    EXPECT_EQ("png Tour's tram", list.imageOf(pictures.GetIconIndex(u"Tram")));
    EXPECT_EQ(fallback, pictures.GetIconIndex(u"Broken")) << "unreadable: the default picture";
    // A second lookup of the broken icon reads no file again (checked below).
    EXPECT_EQ(fallback, pictures.GetIconIndex(u"Broken"));
    EXPECT_EQ(-1, pictures.GetIconBitmap(u"Broken"));
    EXPECT_EQ(fallback, pictures.GetIconIndex(u"Ferry")) << "no such icon";
    EXPECT_EQ(-1, pictures.GetIconBitmap(u"Ferry"));
    EXPECT_EQ(fallback, pictures.GetIconIndex(u"bus")) << "icon names compare exactly";
    std::map<std::string, int> loads;
    for (const std::string& p : list.loaded) ++loads[p];
    for (const auto& [path, count] : loads) EXPECT_EQ(1, count) << path << " loaded once";
    // Four files are loaded: the default, Bus, Broken and Tram.
    EXPECT_EQ(4u, loads.size());

    mgr.OpenPrj(u"Walk", err);
    ASSERT_EQ(prjErrOk, err);
    // Only Walk's icon files are listed now.
    EXPECT_EQ(1u, pictures.GetEntryCount()) << "the first project's entries are gone";
    EXPECT_EQ("png Walk's bus", list.imageOf(pictures.GetIconIndex(u"Bus"))) << "never the other project's picture";
    EXPECT_EQ("png default", list.imageOf(pictures.GetIconIndex(u"Tram")));
    EXPECT_EQ(-1, pictures.GetIconBitmap(u"Tram"));
    // The caches outlive this test's list, so the list is detached before it is destroyed.
    pictures.SetImageList(nullptr);
}

// Rule 4, and no image list: nothing is drawn, nothing fails.
TEST(IconPictures, SystemPoolAndMissingDefault) {
    testFolder_C s{"hhws"};
    writeFile(s.Native("prog/icon/Bus.png"), "png system bus");
    SystemPoolIconMgr::GetInstance().SetFolder(s.File("prog/"));
    countingList list;
    IconPictures_C& system = handheld::SystemIconPictures();
    system.SetImageList(&list);
    system.SetProgramFolder(s.File("prog/"));
    // The system cache gives -1 and loads nothing.
    EXPECT_EQ(-1, system.GetIconIndex(u"Bus")) << "the system pool's cache stays empty";
    EXPECT_TRUE(list.loaded.empty());
    EXPECT_EQ(-1, system.LoadDefaultIcon()) << "no default picture in this program folder";
    // A second call gives -1 again without reading the file.
    EXPECT_EQ(-1, system.LoadDefaultIcon());
    EXPECT_EQ(1u, list.loaded.size()) << "a missing default is tried once";
    system.SetImageList(nullptr);
}

}  // namespace
