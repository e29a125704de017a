#include "app/handheld/ui/HhPageModel.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/common/logic/poipage/POIPageLink.h"
#include "app/common/logic/poipage/POIPageText.h"
#include "app/handheld/platform/HhLauncher.h"
#include "base/projectdb/kwnObjPois.h"
#include "base/vusys/vuFileFault.h"
#include "tests/app/handheld/ui/hhPoiTestProject.h"

namespace {

std::string u8(std::u16string_view s) { return vuUtf16ToUtf8(s); }

// Writes down each editor opened; the field editor reports a change as told.
struct fakeEditors final : HhPageEditors_V {
    std::vector<std::string> calls;
    bool fieldChanges = true;
    std::function<void(kwnPoiRec_S*)> onName;
    void EditPoiName(kwnPoiRec_S* poi) override {
        calls.push_back("name " + u8(poi->fName));
        if (onName) onName(poi);
    }
    bool EditField(kwnPoiRec_S* poi, kwnFieldDefRec_S* field) override {
        calls.push_back("field " + u8(poi->fName) + "." + u8(field->fName));
        return fieldChanges;
    }
    void TakeNote(kwnPoiRec_S* poi) override { calls.push_back("note " + u8(poi->fName)); }
};

struct countingDocument : hhuitest::recordingDocument_C {
    using recordingDocument_C::recordingDocument_C;
    int updates = 0;
    void UpdateAllViews(int) override { ++updates; }
};

class HhPageModelTest : public hhuitest::poiProjectTest {
protected:
    void SetUp() override {
        poiProjectTest::SetUp();
        mgr.SetDocument(&counting);
    }
    HhLauncher_C launcher{[this](const std::vector<std::string>& argv, std::string& error) {
        spawned.push_back(argv.at(0) + " " + argv.at(1));
        if (!spawnWorks) error = "xdg-open is missing";
        return spawnWorks;
    }, [this](const std::string& scheme) { return scheme != "tel" || telHandled; }};
    std::vector<std::string> spawned;
    bool spawnWorks = true;
    bool telHandled = true;  // a program dials "tel:" links
    fakeEditors editors;
    countingDocument counting{mgr};
};

// Every kind of link a page can hold, followed on Pier's edit page: what it opens, whether the
// page is built again, and the links that must do nothing at all.
TEST_F(HhPageModelTest, LinkDispatch) {
    HhPageModel_C page(mgr, editors, launcher, pier, hhPageEdit);
    page.RebuildPage();
    const std::string attach = s.Native("ws/Tour/attachfile/menu.pdf");
    struct row {
        std::u16string url;
        bool fieldChanges;
        std::string editor;   // the editor opened; "" none
        std::string spawned;  // the launcher's command; "" none
        int rebuilds;
        const char* why;
    };
    const row rows[] = {
        {POIRecordLink(poiLinkEditPoiName, pier), true, "name Pier", "", 1, "rename and retype"},
        {POIRecordLink(poiLinkEditField, phone), true, "field Pier.Phone", "", 1, "a changed field: new page"},
        {POIRecordLink(poiLinkEditField, stars), false, "field Pier.Stars", "", 0, "a cancelled field: same page"},
        {POIRecordLink(poiLinkAddNote, pier), false, "note Pier", "", 1, "a note: new page, saved or not"},
        {POITelLink(u"+44 (0)20 7946-0018"), true, "", "xdg-open tel:+44(0)207946-0018", 0, "dial"},
        {POITelLink(u"*31#"), true, "", "xdg-open tel:*31%23", 0, "service codes keep their #"},
        {POITelLink(std::u16string(64, u'7')), true, "", "xdg-open tel:" + std::string(64, '7'), 0, "64 digits"},
        {u"https://example.org/menu?d=1", true, "", "xdg-open https://example.org/menu?d=1", 0, "web address"},
        {u"mailto:cafe@example.org", true, "", "xdg-open mailto:cafe@example.org", 0, "mail"},
        {FileUrl(s.File("ws/Tour/attachfile/menu.pdf")), true, "", "xdg-open " + attach, 0, "an attachment"},
        // Refused: nothing opens, nothing is built.
        {POITelLink(std::u16string(65, u'7')), true, "", "", 0, "65 digits"},
        {u"tel://555;reboot", true, "", "", 0, "not a number"},
        {u"tel://", true, "", "", 0, "no number"},
        {FileUrl(s.File("secret.txt")), true, "", "", 0, "a file outside the attachments"},
        {FileUrl(s.File("ws/Tour/bwuser.poi")), true, "", "", 0, "the project's own database"},
        {POIRecordLink(poiLinkEditPoiName, cup), true, "", "", 0, "another POI's name"},
        {POIRecordLink(poiLinkEditField, owner), true, "", "", 0, "a field Pier's type does not carry"},
        {u"editfield://4/9999", true, "", "", 0, "no such field"},
        {u"javascript:alert(1)", true, "", "", 0, "script"},
        {u"about:blank", true, "", "", 0, "about"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.why);
        editors.calls.clear();
        spawned.clear();
        editors.fieldChanges = r.fieldChanges;
        const int before = page.BuildCount();
        if (page.OnLink(r.url)) page.RunPending();
        EXPECT_FALSE(page.HasPending());
        EXPECT_EQ(r.editor, editors.calls.empty() ? "" : editors.calls.at(0));
        EXPECT_EQ(r.spawned, spawned.empty() ? "" : spawned.at(0));
        EXPECT_LE(editors.calls.size() + spawned.size(), 1u);
        EXPECT_EQ(r.rebuilds, page.BuildCount() - before);
    }
    EXPECT_TRUE(prompts.shown.empty());

    // A handler that cannot start says so.
    spawnWorks = false;
    page.OnLink(POITelLink(u"555"));
    ASSERT_EQ(1u, prompts.shown.size());
    EXPECT_EQ("xdg-open is missing", prompts.shown[0]);

    // Nothing on the system dials: the user is told at once, and nothing starts.
    spawnWorks = true;
    telHandled = false;
    spawned.clear();
    page.OnLink(POITelLink(u"555 12"));
    ASSERT_EQ(2u, prompts.shown.size());
    EXPECT_EQ("Cannot dial \"555 12\": no program on this system dials telephone numbers.", prompts.shown[1]);
    EXPECT_TRUE(spawned.empty());
    page.OnLink(u"https://example.org/");
    EXPECT_EQ(1u, spawned.size()) << "only dialling needs the telephone handler";
}

// The editor opens after the link's own event, on records checked again: a POI deleted in
// between opens nothing.
TEST_F(HhPageModelTest, PendingEditorChecksItsPoiAgain) {
    HhPageModel_C page(mgr, editors, launcher, pier, hhPageEdit);
    page.RebuildPage();
    ASSERT_TRUE(page.OnLink(POIRecordLink(poiLinkEditField, phone)));
    EXPECT_TRUE(editors.calls.empty()) << "nothing opens inside the link's event";
    ASSERT_TRUE(kwnDeletePoi(pier));
    page.RunPending();
    EXPECT_TRUE(editors.calls.empty());
    EXPECT_EQ(nullptr, page.Poi());
}

// Edit swaps details and the edit page; the Edit tool shows pressed exactly on the edit page.
TEST_F(HhPageModelTest, EditTwiceReturnsToTheDetails) {
    HhPageModel_C page(mgr, editors, launcher, pier, hhPageDetails);
    EXPECT_EQ(std::u16string::npos, page.RebuildPage().find(u"[edit]"));
    page.ToggleEdit();
    EXPECT_TRUE(page.IsEditChecked());
    EXPECT_NE(std::u16string::npos, page.Page().find(u"[edit]"));
    page.ToggleEdit();
    EXPECT_FALSE(page.IsEditChecked());
    EXPECT_EQ(hhPageDetails, page.Mode());
    EXPECT_EQ(std::u16string::npos, page.Page().find(u"[edit]"));
    EXPECT_TRUE(page.HasPoiCommands());
}

// On the notes summary a note link names the POI whose note is written; the summary is built
// again and stays a summary.
TEST_F(HhPageModelTest, NotesSummaryWritesTheNamedPoisNote) {
    kwnFieldDefRec_S* note = kwnAddTypeField(db, u"_Note", place, 12);
    ASSERT_NE(nullptr, kwnNewValue(db, pier, note, u"Fresh fish"));
    ASSERT_NE(nullptr, kwnNewValue(db, cup, note, u"Good coffee"));
    HhPageModel_C page(mgr, editors, launcher, nullptr, hhPageNotes);
    EXPECT_FALSE(page.HasPoiCommands());
    page.RebuildPage();
    EXPECT_NE(std::u16string::npos, page.Page().find(u"Good coffee"));
    ASSERT_TRUE(page.OnLink(POIRecordLink(poiLinkAddNote, cup)));
    page.RunPending();
    EXPECT_EQ(std::vector<std::string>{"note Blue Cup"}, editors.calls);
    EXPECT_EQ(cup, page.Poi());
    EXPECT_EQ(2, page.BuildCount());
    EXPECT_NE(std::u16string::npos, page.Page().find(u"Fresh fish")) << "still the summary";
    page.ToggleEdit();
    EXPECT_EQ(hhPageNotes, page.Mode()) << "the summary has no edit page";
}

// Delete POI: the POI and its values go, the document is told (the map view and the lists let
// go of the record) and the dialog closes; a failed delete keeps everything and says why.
TEST_F(HhPageModelTest, DeletePoiTellsTheDocument) {
    ASSERT_NE(nullptr, kwnNewValue(db, pier, phone, u"555"));
    HhPageModel_C page(mgr, editors, launcher, pier, hhPageDetails);
    page.RebuildPage();
    {
        vuScopedFileFault_C fail([](vuFileOp_E, std::u16string_view) { return true; });
        EXPECT_FALSE(page.DeletePoi());
    }
    ASSERT_EQ(1u, prompts.errors.size());
    EXPECT_EQ(pier, page.Poi()) << "a failed delete keeps the POI";
    EXPECT_EQ(0, counting.updates);

    const int32_t id = pier->id;
    EXPECT_TRUE(page.DeletePoi());
    EXPECT_EQ(nullptr, kwnGetLive<kwnPoiRec_S>(db, kwnObjPOI, id));
    EXPECT_EQ(nullptr, page.Poi());
    EXPECT_EQ(1, counting.updates);
    EXPECT_FALSE(page.DeletePoi()) << "nothing left to delete";
    page.TakeNote();
    EXPECT_TRUE(editors.calls.empty());
}

}  // namespace
