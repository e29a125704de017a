// Map images of the open project: insertion, removal and the file a map view shows, with the
// real project database.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "base/imaging/imgCodec.h"
#include "base/projectdb/kwnObjList.h"
#include "base/projectdb/kwnObjMaps.h"
#include "base/projectdb/kwnObject.h"
#include "base/projectdb/kwnRecords.h"
#include "base/projectdb/kwnSQLite.h"
#include "base/tiles/TilePyramid.h"
#include "base/vusys/vuFileFault.h"
#include "base/workspace/MapImage.h"
#include "base/workspace/PrjWorkspaceMgr.h"
#include "base/project/ProjectName.h"
#include "tests/support/prjTestTree.h"
#include "tests/base/imaging/imgTestPictures.h"

namespace {

using prjtest::failOn;
using prjtest::scriptDoc;
using prjtest::scriptPrompts;
using prjtest::tempTree;
using prjtest::u16;
using prjtest::u8;
using strings = std::set<std::string>;

class MapImageTest : public ::testing::Test {
protected:
    void SetUp() override {
        mgr.Init(t.folder("prog"));
        ASSERT_EQ(prjErrOk, mgr.SetWorkspace(t.w("ws")));
        mgr.SetDocument(&doc);
        mgr.SetPrompts(&prompts);
        PrjErr err = -1;
        mgr.CreatePrj(u"Tour", err);
        ASSERT_EQ(prjErrOk, err) << u8(mgr.GetLastErrorText());
    }
    // Writes a picture of the format to src/{name}; its path.
    std::u16string picture(const std::string& name, imgFormat_E format = imgFormat_E::Png, int w = 40, int h = 30) {
        t.write("src/.keep", "");
        std::u16string error;
        EXPECT_TRUE(imgSaveFile(t.w("src/" + name), testPicture(w, h).View(), format, error)) << u8(error);
        return t.w("src/" + name);
    }
    kwnDB_S* db() { return mgr.GetPrjDBHandle()->db.get(); }
    // "name=file" of every ordinary map, in order.
    std::vector<std::string> maps() {
        kwnObjList_S list;
        kwnQueryMaps(db(), &list, 1, 0, 0);
        std::vector<std::string> out;
        for (kwnMapRec_S* m : kwnListRecs<kwnMapRec_S>(list)) out.push_back(u8(m->fName) + "=" + u8(m->fFile));
        return out;
    }
    // "title ext state" of every image-list entry.
    std::vector<std::string> entries() {
        FileNameList& list = mgr.GetImageList();
        std::vector<std::string> out;
        for (int i = 0; i < list.GetCount(); ++i) {
            out.push_back(u8(list.GetName(i)) + " " + u8(list.GetExt(i)) + " " + std::to_string(list.GetState(i)));
        }
        return out;
    }
    std::string work(const std::string& rel) { return u8(mgr.GetWorkFolder()) + rel; }
    strings workImages() {
        const std::string w = work("image");
        return t.list(w.substr(t.root().size() + 1));
    }
    kwnMapRec_S* add(const std::u16string& path, PrjErr expected = prjErrOk) {
        PrjErr err = -1;
        kwnMapRec_S* map = mgr.AddMapImage(path, err);
        EXPECT_EQ(expected, err) << u8(mgr.GetLastErrorText());
        EXPECT_EQ(expected == prjErrOk, map != nullptr);
        EXPECT_EQ(expected != prjErrOk, !mgr.GetLastErrorText().empty()) << "a failure sets its text; a success clears it";
        return map;
    }
    PrjErr save() {
        doc.modified = true;  // the document marks itself when it opens the new map's view
        return mgr.SavePrj();
    }

    tempTree t;
    scriptDoc doc;
    scriptPrompts prompts;
    PrjWorkspaceMgr_C mgr;
};

TEST_F(MapImageTest, SamePictureTwiceGivesHarbourThenHarbour1AndBothAreSaved) {
    const std::u16string source = picture("Harbour.png");
    kwnMapRec_S* first = add(source);
    kwnMapRec_S* second = add(source);
    ASSERT_TRUE(first && second);
    EXPECT_EQ((std::vector<std::string>{"Harbour=Harbour.jpg", "Harbour1=Harbour1.jpg"}), maps());
    EXPECT_EQ(2, first->fOrder) << "after the global map";
    EXPECT_EQ((std::vector<std::string>{"Harbour .jpg 1", "Harbour1 .jpg 1"}), entries());
    EXPECT_TRUE(mgr.AreImagesChanged());
    EXPECT_TRUE(prompts.errors.empty());

    // Stored as JPEG in the working copy, of the picture's size; the project is untouched so far.
    EXPECT_EQ((strings{"Harbour.jpg", "Harbour1.jpg"}), workImages());
    EXPECT_EQ(strings{}, t.list("ws/Tour/image"));
    const vuWString_C shown = mgr.GetMapImagePath(u"Harbour1.jpg");
    EXPECT_EQ(work("image/Harbour1.jpg"), u8(shown));
    EXPECT_EQ(imgFormat_E::Jpeg, imgSniffFile(shown));
    imgImage_C stored;
    std::u16string error;
    ASSERT_TRUE(imgLoadFile(shown, stored, error));
    EXPECT_EQ(40, stored.Width());
    EXPECT_EQ(30, stored.Height());
    EXPECT_GT(psnr(testPicture(40, 30), stored), 18.0) << "the picture's hard colour edges lose to 4:2:0";

    ASSERT_EQ(prjErrOk, save()) << u8(mgr.GetLastErrorText());
    EXPECT_EQ((strings{"Harbour.jpg", "Harbour1.jpg"}), t.list("ws/Tour/image"));
    EXPECT_FALSE(mgr.AreImagesChanged());
    EXPECT_EQ(t.p("ws/Tour/image/Harbour.jpg"), u8(mgr.GetMapImagePath(u"Harbour.jpg")));

    // Reopened: the records and the files are the project's.
    PrjErr err = -1;
    mgr.OpenPrj(u"Tour", err);
    ASSERT_EQ(prjErrOk, err);
    EXPECT_EQ((std::vector<std::string>{"Harbour=Harbour.jpg", "Harbour1=Harbour1.jpg"}), maps());
    EXPECT_EQ((std::vector<std::string>{"Harbour .jpg 0", "Harbour1 .jpg 0"}), entries());
    EXPECT_EQ(t.p("ws/Tour/image/Harbour1.jpg"), u8(mgr.GetMapImagePath(u"Harbour1.jpg")));
}

TEST_F(MapImageTest, EveryDecodableFormatBecomesAJpegMap) {
    for (imgFormat_E format : {imgFormat_E::Bmp, imgFormat_E::Tiff, imgFormat_E::Jp2, imgFormat_E::Jpeg}) {
        SCOPED_TRACE(int(format));
        add(picture("Pier.x", format));  // the content decides, not the extension
    }
    EXPECT_EQ((std::vector<std::string>{"Pier=Pier.jpg", "Pier1=Pier1.jpg", "Pier2=Pier2.jpg", "Pier3=Pier3.jpg"}), maps());
    for (const std::string& f : workImages()) EXPECT_EQ(imgFormat_E::Jpeg, imgSniffFile(u16(work("image/" + f)))) << f;
}

// The caller never gets a map that does not exist, and nothing is left behind.
TEST_F(MapImageTest, FailuresGiveCode4AndMakeNothing) {
    t.write("src/notes.png", "not a picture");
    add(t.w("src/notes.png"), prjErrCreateMap);
    EXPECT_TRUE(prompts.errors.empty()) << "the store shows no box; the caller shows the text";
    EXPECT_EQ(u"Can not open image file " + t.w("src/notes.png"), mgr.GetLastErrorText());
    add(t.w("src/missing.png"), prjErrCreateMap);
    EXPECT_EQ(u"Can not open image file " + t.w("src/missing.png"), mgr.GetLastErrorText());

    // The JPEG cannot be written.
    const std::u16string good = picture("Harbour.png");
    {
        vuScopedFileFault_C fault(failOn(vuFileOp_E::Write, "image/Harbour.jpg"));
        add(good, prjErrCreateMap);
    }
    EXPECT_NE(std::u16string::npos, mgr.GetLastErrorText().find(u"Harbour.jpg"));
    EXPECT_TRUE(prompts.errors.empty());

    // Every title taken ("Harbour", "Harbour1" ... "Harbour3000").
    FileNameList& images = mgr.GetImageList();
    images.Add(u"Harbour", u".bmp");
    for (int n = 1; n <= PrjWorkspaceMgr_C::lastMapNumber; ++n) images.Add(u"Harbour" + u16(std::to_string(n)), u".jpg");
    add(good, prjErrCreateMap);
    images.Clear();

    EXPECT_EQ(std::vector<std::string>{}, maps());
    EXPECT_EQ(std::vector<std::string>{}, entries());
    EXPECT_EQ(strings{}, workImages());
    EXPECT_FALSE(mgr.AreImagesChanged());

    // No project open.
    ASSERT_EQ(prjErrOk, mgr.ClosePrj());
    add(good, prjErrCreateMap);

    // The same picture goes in once the trouble is gone.
    PrjErr err = -1;
    mgr.OpenPrj(u"Tour", err);
    ASSERT_EQ(prjErrOk, err);
    add(good);
    EXPECT_EQ(std::vector<std::string>{"Harbour=Harbour.jpg"}, maps());
}

TEST_F(MapImageTest, TitlesAreTakenByLiveEntriesAndByMapNamesAndFiles) {
    struct row { const char* what; const char* savedFile; const char16_t* mapName; const char16_t* mapFile;
                 const char* picture; const char* expected; };
    const row rows[] = {
        {"a saved picture of another type", "Harbour.bmp", nullptr, nullptr, "Harbour.png", "Harbour1"},
        {"a map of that name", nullptr, u"Harbour", u"Port.jpg", "Harbour.png", "Harbour1"},
        {"a map with that file, its picture missing", nullptr, u"Port", u"Harbour.jpg", "Harbour.png", "Harbour1"},
        {"a removed picture frees its title", "Harbour.jpg", nullptr, nullptr, "Harbour.png", "Harbour"},
        {"the global map's name is no map title", nullptr, nullptr, nullptr, "GLOBAL.png", "GLOBAL"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        PrjErr err = -1;
        ASSERT_EQ(prjErrOk, mgr.DeletePrj(u"Tour"));
        mgr.CreatePrj(u"Tour", err);
        ASSERT_EQ(prjErrOk, err);
        if (r.savedFile) {
            t.write(std::string("ws/Tour/image/") + r.savedFile, "saved");
            mgr.OpenPrj(u"Tour", err);
            ASSERT_EQ(prjErrOk, err);
        }
        if (r.mapName) {
            ASSERT_NE(nullptr, kwnNewMap(db(), r.mapName, r.mapFile));
        }
        if (std::string(r.expected) == "Harbour") {
            kwnMapRec_S* old = kwnNewMap(db(), u"Harbour", u"Harbour.jpg");
            EXPECT_EQ(prjErrOk, mgr.RemoveMapImage(old));
        }
        kwnMapRec_S* map = add(picture(r.picture));
        ASSERT_NE(nullptr, map);
        EXPECT_EQ(r.expected, u8(map->fName));
    }
}

// Removal marks the file; the save deletes exactly that file.
TEST_F(MapImageTest, RemovalDeletesTheFileAtTheSave) {
    const std::u16string source = picture("Harbour.png");
    kwnMapRec_S* harbour = add(source);
    ASSERT_EQ(prjErrOk, save());
    EXPECT_EQ(prjErrOk, mgr.RemoveMapImage(harbour));
    EXPECT_EQ(std::vector<std::string>{}, maps());
    EXPECT_EQ(std::vector<std::string>{"Harbour .jpg 2"}, entries());
    EXPECT_TRUE(mgr.AreImagesChanged());
    EXPECT_EQ(u"", mgr.GetMapImagePath(u"Harbour.jpg").Str());
    EXPECT_TRUE(t.exists("ws/Tour/image/Harbour.jpg")) << "kept until the save";

    // An addition removed before any save never reaches the project.
    EXPECT_EQ(prjErrOk, mgr.RemoveMapImage(add(picture("Pier.png"))));
    ASSERT_EQ(prjErrOk, save());
    EXPECT_EQ(strings{}, t.list("ws/Tour/image"));
    EXPECT_EQ(std::vector<std::string>{}, entries());
    EXPECT_EQ(prjErrOk, mgr.RemoveMapImage(nullptr));
}

// A map the database cannot delete keeps its picture: nothing is marked for the save, and the
// code and the text say what failed.
TEST_F(MapImageTest, AFailedRemovalKeepsTheMapAndItsPicture) {
    kwnMapRec_S* harbour = add(picture("Harbour.png"));
    ASSERT_EQ(prjErrOk, save()) << u8(mgr.GetLastErrorText());
    {
        kwnScopedStatementFault_C fault([](std::u16string_view sql) { return !sql.starts_with(u"SELECT"); });
        EXPECT_EQ(prjErrDeleteMap, mgr.RemoveMapImage(harbour));
    }
    EXPECT_NE(std::string::npos, u8(mgr.GetLastErrorText()).find("Harbour")) << u8(mgr.GetLastErrorText());
    EXPECT_EQ(std::vector<std::string>{"Harbour=Harbour.jpg"}, maps());
    EXPECT_EQ(std::vector<std::string>{"Harbour .jpg 0"}, entries());
    EXPECT_FALSE(mgr.AreImagesChanged());
    ASSERT_EQ(prjErrOk, save()) << u8(mgr.GetLastErrorText());
    EXPECT_TRUE(t.exists("ws/Tour/image/Harbour.jpg")) << "the picture of a map that stays is never deleted";
}

// A removed Harbour.bmp frees the title; the new Harbour.jpg must not swallow its removal.
TEST_F(MapImageTest, ANewPictureUnderARemovedTitleKeepsTheOldFilesRemoval) {
    t.write("ws/Tour/image/Harbour.bmp", "old");
    t.write("ws/Tour/image/Pier.jpg", "old");
    PrjErr err = -1;
    mgr.OpenPrj(u"Tour", err);
    ASSERT_EQ(prjErrOk, err);
    kwnMapRec_S* oldHarbour = kwnNewMap(db(), u"Harbour", u"Harbour.bmp");
    kwnMapRec_S* oldPier = kwnNewMap(db(), u"Pier", u"Pier.jpg");
    mgr.RemoveMapImage(oldHarbour);
    mgr.RemoveMapImage(oldPier);
    kwnMapRec_S* harbour = add(picture("Harbour.png"));
    kwnMapRec_S* pier = add(picture("Pier.png"));
    ASSERT_TRUE(harbour && pier);
    EXPECT_EQ("Harbour", u8(harbour->fName));
    EXPECT_EQ("Pier", u8(pier->fName));
    EXPECT_EQ((std::vector<std::string>{"Harbour .bmp 2", "Pier .jpg 1", "Harbour .jpg 1"}), entries());
    ASSERT_EQ(prjErrOk, save()) << u8(mgr.GetLastErrorText());
    EXPECT_EQ((strings{"Harbour.jpg", "Pier.jpg"}), t.list("ws/Tour/image"));
    EXPECT_EQ(imgFormat_E::Jpeg, imgSniffFile(t.w("ws/Tour/image/Pier.jpg"))) << "the new picture replaced the old";
}

TEST_F(MapImageTest, ImagePathIsFoundOnlyThroughTheList) {
    t.write("ws/Tour/image/Old.jpg", "saved");
    PrjErr err = -1;
    mgr.OpenPrj(u"Tour", err);
    ASSERT_EQ(prjErrOk, err);
    add(picture("New.png"));
    EXPECT_EQ(t.p("ws/Tour/image/Old.jpg"), u8(mgr.GetMapImagePath(u"Old.jpg")));
    EXPECT_EQ(work("image/New.jpg"), u8(mgr.GetMapImagePath(u"New.jpg")));
    for (const char16_t* file : {u"old.jpg", u"Old", u"", u"../bwuser.poi", u"../image/Old.jpg", u"/etc/passwd"}) {
        EXPECT_EQ(u"", mgr.GetMapImagePath(file).Str()) << u8(file);
    }
    ::unlink(t.p("ws/Tour/image/Old.jpg").c_str());
    EXPECT_EQ(u"", mgr.GetMapImagePath(u"Old.jpg").Str()) << "listed but missing";
    mgr.ClosePrj();
    EXPECT_EQ(u"", mgr.GetMapImagePath(u"Old.jpg").Str());
}

// A handheld's project folder copied over the desktop's one: the maps' tiles are there, some
// pictures are not. Only a missing picture with usable tiles is rebuilt, into the project's
// image folder, with the bytes the import writes from the same tiles.
TEST_F(MapImageTest, AMissingPictureIsRebuiltFromTheProjectsTiles) {
    ASSERT_NE(nullptr, add(picture("Harbour.png", imgFormat_E::Png, 300, 200)));
    ASSERT_NE(nullptr, add(picture("Pier.png", imgFormat_E::Png, 500, 260)));
    ASSERT_NE(nullptr, add(picture("Bay.png")));
    ASSERT_EQ(prjErrOk, save()) << u8(mgr.GetLastErrorText());
    ASSERT_EQ(prjErrOk, mgr.ClosePrj());
    std::u16string error;
    ASSERT_TRUE(ExportTilePyramid(t.w("ws/Tour"), {}, error)) << u8(error);
    namespace fs = std::filesystem;
    // What the import makes of the same tiles.
    fs::copy(t.p("ws/Tour"), t.p("imported"), fs::copy_options::recursive);
    ASSERT_TRUE(RebuildImagesFromTiles(t.w("imported"), {}, error)) << u8(error);
    const std::string harbourBefore = t.read("ws/Tour/image/Harbour.jpg");
    fs::remove(t.p("ws/Tour/image/Pier.jpg"));
    fs::remove(t.p("ws/Tour/image/Bay.jpg"));
    fs::remove_all(t.p("ws/Tour/imagegrid/Bay.jpg"));  // neither picture nor tiles
    // File names from the database that must never become a path or a picture here.
    fs::copy(t.p("ws/Tour/imagegrid/Pier.jpg"), t.p("ws/Tour/x.jpg"), fs::copy_options::recursive);
    fs::copy(t.p("ws/Tour/imagegrid/Pier.jpg"), t.p("ws/Tour/imagegrid/notes.txt"), fs::copy_options::recursive);
    PrjErr err = -1;
    mgr.OpenPrj(u"Tour", err);
    ASSERT_EQ(prjErrOk, err);
    ASSERT_NE(nullptr, kwnNewMap(db(), u"Climber", u"../x.jpg"));
    ASSERT_NE(nullptr, kwnNewMap(db(), u"Notes", u"notes.txt"));
    ASSERT_NE(nullptr, kwnNewMap(db(), u"Pier again", u"Pier.jpg"));

    const std::vector<vuWString_C> listed = mgr.ListMapImagesToRebuild();
    ASSERT_EQ(1u, listed.size());
    EXPECT_EQ(u"Pier.jpg", listed[0].Str()) << "once, though two maps show it";

    // A write that fails leaves no picture and no entry, and says where.
    {
        vuScopedFileFault_C fault(failOn(vuFileOp_E::Write, ""));
        std::vector<vuWString_C> rebuilt;
        EXPECT_EQ(prjErrCreateMap, mgr.RebuildMapImages(listed, nullptr, rebuilt));
        EXPECT_TRUE(rebuilt.empty());
        EXPECT_NE(std::string::npos, u8(mgr.GetLastErrorText()).find("Pier.jpg")) << u8(mgr.GetLastErrorText());
    }
    EXPECT_EQ((strings{"Harbour.jpg"}), t.list("ws/Tour/image"));
    EXPECT_EQ(u"", mgr.GetMapImagePath(u"Pier.jpg").Str());

    std::vector<vuWString_C> rebuilt;
    ASSERT_EQ(prjErrOk, mgr.RebuildMapImages(listed, nullptr, rebuilt)) << u8(mgr.GetLastErrorText());
    EXPECT_EQ(listed, rebuilt);
    EXPECT_EQ(t.read("imported/image/Pier.jpg"), t.read("ws/Tour/image/Pier.jpg"));
    EXPECT_EQ(harbourBefore, t.read("ws/Tour/image/Harbour.jpg")) << "a picture that is there is never replaced";
    EXPECT_EQ(t.p("ws/Tour/image/Pier.jpg"), u8(mgr.GetMapImagePath(u"Pier.jpg")));
    EXPECT_EQ(u"", mgr.GetMapImagePath(u"Bay.jpg").Str());
    EXPECT_TRUE(mgr.ListMapImagesToRebuild().empty());
    EXPECT_FALSE(mgr.AreImagesChanged()) << "the picture is in the saved project already";

    // The next save keeps it.
    ASSERT_EQ(prjErrOk, save()) << u8(mgr.GetLastErrorText());
    EXPECT_EQ(t.read("imported/image/Pier.jpg"), t.read("ws/Tour/image/Pier.jpg"));
}

// A picture is rebuilt only from all of its tiles. A tile folder holding only its index made
// an all-white picture of the index's size, saved into the project and reported as rebuilt; a
// named pipe in a tile's place hung the program at the project's open. Now each such map is
// named in the error with what its tiles lack, nothing is written for it, and the maps whose
// tiles are whole are rebuilt all the same.
TEST_F(MapImageTest, APictureIsRebuiltOnlyFromAllOfItsTiles) {
    for (const char* name : {"Harbour.png", "Pier.png", "Bay.png", "Quay.png"})
        ASSERT_NE(nullptr, add(picture(name, imgFormat_E::Png, 500, 260)));
    ASSERT_EQ(prjErrOk, save()) << u8(mgr.GetLastErrorText());
    ASSERT_EQ(prjErrOk, mgr.ClosePrj());
    std::u16string error;
    ASSERT_TRUE(ExportTilePyramid(t.w("ws/Tour"), {}, error)) << u8(error);
    namespace fs = std::filesystem;
    for (const char* name : {"Harbour.jpg", "Pier.jpg", "Bay.jpg", "Quay.jpg"}) fs::remove(t.p("ws/Tour/image/") + name);
    for (const auto& e : fs::directory_iterator(t.p("ws/Tour/imagegrid/Harbour.jpg")))
        if (e.path().filename() != "index") fs::remove(e.path());
    fs::remove(t.p("ws/Tour/imagegrid/Pier.jpg/image_2.jpg"));
    ASSERT_EQ(0, ::mkfifo(t.p("ws/Tour/imagegrid/Pier.jpg/image_2.jpg").c_str(), 0600));
    fs::remove(t.p("ws/Tour/imagegrid/Bay.jpg/image_6.jpg"));
    PrjErr err = -1;
    mgr.OpenPrj(u"Tour", err);
    ASSERT_EQ(prjErrOk, err);
    const std::vector<vuWString_C> listed = mgr.ListMapImagesToRebuild();
    ASSERT_EQ(4u, listed.size());
    std::vector<vuWString_C> rebuilt;
    EXPECT_EQ(prjErrCreateMap, mgr.RebuildMapImages(listed, nullptr, rebuilt));
    EXPECT_EQ(std::vector<vuWString_C>{vuWString_C(u"Quay.jpg")}, rebuilt);
    const std::string text = u8(mgr.GetLastErrorText());
    for (const char* expected : {"Harbour.jpg: ", "6 of its 6 tiles are missing", "Pier.jpg: ", "tile 2 cannot be read",
                                 "Bay.jpg: ", "1 of its 6 tiles are missing (the first is \"image_6.jpg\""})
        EXPECT_NE(std::string::npos, text.find(expected)) << expected << " in: " << text;
    EXPECT_EQ(std::string::npos, text.find("Quay")) << text;
    EXPECT_EQ((strings{"Quay.jpg"}), t.list("ws/Tour/image"));
    EXPECT_EQ(u"", mgr.GetMapImagePath(u"Harbour.jpg").Str()) << "the map says it has no picture";
}

TEST(MapTitle, EveryTitleIsASafeFileNameWithRoomForItsNumber) {
    const std::u16string longAccents(300, u'\u00e9');       // 2 bytes each
    const std::u16string longPairs = [] {                    // 4 bytes each
        std::u16string s;
        for (int i = 0; i < 70; ++i) s += u"\U0001F5FA";
        return s;
    }();
    struct row { std::u16string path; std::u16string title; };
    const std::vector<row> rows = {
        {u"/p/Harbour.png", u"Harbour"},
        {u"/p/Harbour", u"Harbour"},
        {u"/p/Map of Tour 2.tif", u"Map of Tour 2"},
        {u"/p/a\u0001b:c*d?e\"f<g>h|i\\j\u007f.png", u"a_b_c_d_e_f_g_h_i_j_"},
        {u"/p/.hidden.png", u"_hidden"},
        {u"/p/dots...png", u"dots"},
        {u"/p/blank .png", u"blank"},
        {u"/p/con.png", u"_con"},
        {u"/p/LPT9.x.png", u"_LPT9.x"},
        {u"/p/Console.png", u"Console"},
        {u"/p/lone\xD800.png", u"lone_"},
        {u"/p/\U0001F5FA.png", u"\U0001F5FA"},
        {u"/p/", u"Map"},
        {u"/p/....png", u"_...png"},
        {u"/p/" + longAccents + u".png", longAccents.substr(0, prjMapTitleMaxBytes / 2)},
        {u"/p/" + longPairs + u".png", longPairs.substr(0, 2 * (prjMapTitleMaxBytes / 4))},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(u8(r.path));
        const std::u16string title = prjMapTitleFromPath(r.path);
        EXPECT_EQ(r.title, title);
        EXPECT_TRUE(prjIsSafeName(title + u"3000.jpg"));
        EXPECT_TRUE(prjIsSafeName(title + u".jpg"));
    }
}

// A picture whose file name holds characters no project file may have still goes in.
TEST_F(MapImageTest, UnsafeFileNamesGiveSafeMapFiles) {
    const std::u16string source = picture("back\\slash\x01:.png");
    kwnMapRec_S* map = add(source);
    ASSERT_NE(nullptr, map);
    EXPECT_EQ("back_slash__", u8(map->fName));
    EXPECT_EQ((strings{"back_slash__.jpg"}), workImages());
}

}  // namespace
