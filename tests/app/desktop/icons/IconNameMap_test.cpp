/*
 * Checks how the icon name map turns a pool of icon files into picture-list indices. Each test
 * writes files into a scratch "prog/icon" folder, calls Rebuild with an icon manager, the counting
 * picture list and a callback that adds the default picture, then looks names up through GetIndex.
 * The fake list accepts only files whose bytes start with "pic", so unreadable icons are easy to
 * make, and its at() turns an index back into the stored content for comparison. SetUp resets the
 * store singletons and initialises the workspace manager on the scratch program folder before each
 * test.
 */
#include "app/desktop/icons/IconNameMap.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/common/logic/IconPictureList.h"
#include "base/vusys/vuText.h"
#include "base/workspace/IconMgr.h"
#include "base/workspace/PrjWorkspaceMgr.h"
#include "tests/support/prjTestTree.h"
#include "tests/support/storeReset.h"

namespace {

using prjtest::u16;

// "Loads" files whose content starts with "pic" and keeps what each index holds.
struct countingList : IconPictureList_V {
    // Holds the full file content for each accepted index, so tests compare contents rather than
    // raw index numbers.
    std::vector<std::string> images;  // content by index
    // Counts every AddPicture call, readable or not, so a test can check how many times icon files
    // were offered.
    int loads = 0;
    int AddPicture(std::u16string_view path) override {
        ++loads;
        std::ifstream in(vuUtf16ToUtf8(path), std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // compare(0, 3, ...) on content shorter than three bytes compares the whole shorter
        // string, which differs from "pic", so empty or short files are refused with -1 too.
        if (bytes.compare(0, 3, "pic") != 0) return -1;
        images.push_back(bytes);
        // The index is the position just appended, so the first accepted picture is 0.
        return int(images.size()) - 1;
    }
    void RemoveAll() override { images.clear(); }
    // Any index outside the list, including -1 from a failed lookup, reads back as "-", which can
    // never match a picture's content.
    std::string at(int index) const { return index >= 0 && index < int(images.size()) ? images[index] : "-"; }
};

// Default-picture callback for Rebuild: it treats the list it gets as the test's countingList and
// appends the text "default" directly, without AddPicture, returning its index; run first on an
// emptied list it yields 0.
int addDefault(IconPictureList_V& list) {
    auto& l = static_cast<countingList&>(list);
    l.images.push_back("default");
    return int(l.images.size()) - 1;
}

class IconNameMapTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetStoreSingletons();
        mgr.Init(t.folder("prog"));
    }
    prjtest::tempTree t;
    PrjWorkspaceMgr_C mgr;
    countingList list;
    IconNameMap_C names;
};

TEST_F(IconNameMapTest, EveryNameWithoutReadablePictureGetsTheDefault) {
    t.write("prog/icon/Bus.png", "pic bus");
    t.write("prog/icon/Broken.png", "not a picture");
    t.write("prog/icon/Tram.jpg", "pic tram");
    EXPECT_EQ(-1, names.GetIndex(u"Bus")) << "before the first rebuild there is no default either";

    // Three files with one unreadable: the default comes from the callback, not AddPicture, so
    // loads is 3, one per file.
    names.Rebuild(SystemPoolIconMgr::GetInstance(), list, addDefault);
    EXPECT_EQ(0, names.GetDefaultIndex()) << "the default goes in first";
    EXPECT_EQ(3, list.loads) << "each icon loaded once";
    struct row { std::u16string name; std::string picture; const char* why; };
    // Each row is a lookup name, the content expected back through at(), and the reason printed on
    // failure; the empty, unknown and wrong-case names all fall to the default.
    for (const row& r : {row{u"Bus", "pic bus", "a readable picture"}, row{u"Tram", "pic tram", "another format"},
                         row{u"Broken", "default", "an unreadable picture"}, row{u"", "default", "the empty name"},
                         row{u"Boat", "default", "a name the pool does not have"},
                         row{u"bus", "default", "names compare with their case"}}) {
        EXPECT_EQ(r.picture, list.at(names.GetIndex(r.name))) << r.why;
    }
}

TEST_F(IconNameMapTest, RebuildForgetsWhatTheLastOneHad) {
    t.write("prog/icon/Bus.png", "pic bus");
    t.write("prog/icon/Tram.png", "pic tram");
    names.Rebuild(SystemPoolIconMgr::GetInstance(), list, addDefault);
    ASSERT_EQ(2u, names.GetCount());

    // Removing Bus and rewriting Tram shows the second Rebuild empties the list first: only the
    // default and the new Tram content remain, giving size 2.
    std::filesystem::remove(t.p("prog/icon/Bus.png"));
    t.write("prog/icon/Tram.png", "pic new tram");
    names.Rebuild(SystemPoolIconMgr::GetInstance(), list, addDefault);
    EXPECT_EQ(2u, list.images.size()) << "the list was emptied first: the default, then Tram";
    EXPECT_EQ("default", list.at(names.GetIndex(u"Bus"))) << "an icon gone from the pool";
    EXPECT_EQ("pic new tram", list.at(names.GetIndex(u"Tram")));
}

TEST_F(IconNameMapTest, NoDefaultPictureLeavesOnlyTheReadableIcons) {
    t.write("prog/icon/Bus.png", "pic bus");
    // A callback returning -1 means no default exists, so an unknown name gives -1 while a
    // readable icon still resolves.
    names.Rebuild(SystemPoolIconMgr::GetInstance(), list, [](IconPictureList_V&) { return -1; });
    EXPECT_EQ(-1, names.GetIndex(u"Boat"));
    EXPECT_EQ("pic bus", list.at(names.GetIndex(u"Bus")));
}

TEST_F(IconNameMapTest, ProjectPoolListsItsIconsNotRemoved) {
    // A workspace and a project are created so the project icon manager has a working copy; Bus
    // and Tram are copied in from the pool and Tram is deleted, and Rebuild on the project manager
    // must offer only Bus.
    ASSERT_EQ(prjErrOk, mgr.SetWorkspace(t.w("ws")));
    PrjErr err = -1;
    mgr.CreatePrj(u"Tour", err);
    ASSERT_EQ(prjErrOk, err);
    t.write("prog/icon/Bus.png", "pic bus");
    t.write("prog/icon/Tram.png", "pic tram");
    ProjectIconMgr& project = ProjectIconMgr::GetInstance();
    ASSERT_EQ(u"Bus", project.AddIconFromPool(u"Bus").Str());
    ASSERT_EQ(u"Tram", project.AddIconFromPool(u"Tram").Str());
    ASSERT_EQ(prjErrOk, project.DeleteIcon(u"Tram"));

    names.Rebuild(project, list, addDefault);
    EXPECT_EQ("pic bus", list.at(names.GetIndex(u"Bus"))) << "the added icon's file in the working copy";
    EXPECT_EQ("default", list.at(names.GetIndex(u"Tram"))) << "a removed icon";
    // Closes the project so the test ends with none open.
    mgr.ClosePrj();
}

}  // namespace
