// Real projects (header and database) in a scratch workspace for the handheld's dialog models,
// and a document that records when the open project closes.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "app/handheld/workspace/PrjWorkspaceMgr.h"
#include "base/project/PrjDBSession.h"
#include "base/project/PrjDocument.h"
#include "base/projectdb/kwnObjMaps.h"
#include "base/projectdb/kwnObjPois.h"
#include "base/vusys/vuText.h"
#include "tests/support/prjTestTree.h"
#include "tests/support/scratchWorkspace.h"
#include "tests/support/testFolder.h"

namespace hhuitest {

// Makes a project in folder with the maps (name, file) and POIs (name, index of their map).
inline void makeProject(const std::string& folder, const std::vector<std::pair<std::u16string, std::u16string>>& maps,
                        const std::vector<std::pair<std::u16string, int>>& pois = {}) {
    std::filesystem::create_directories(folder);
    const std::u16string f = vuUtf8ToUtf16(folder + "/");
    PrjDBSession_C session;
    ASSERT_TRUE(session.CreateFiles(f)) << vuUtf16ToUtf8(session.GetLastError());
    ASSERT_TRUE(session.Open(f)) << vuUtf16ToUtf8(session.GetLastError());
    kwnDB_S* db = session.GetPrjDBHandle()->db.get();
    std::vector<kwnMapRec_S*> made;
    for (const auto& [name, file] : maps) {
        made.push_back(kwnNewMap(db, name.c_str(), file.c_str()));
        ASSERT_NE(nullptr, made.back());
    }
    for (const auto& [name, map] : pois)
        ASSERT_NE(nullptr, kwnNewPoi(db, name.c_str(), nullptr, made.at(static_cast<size_t>(map)), {1, 1}, {}));
    session.Close();
}

// Records PrjClosed and whether the project's database was still there to let go of.
class recordingDocument_C : public PrjDocument_V {
public:
    explicit recordingDocument_C(const handheld::PrjWorkspaceMgr_C& mgr) : mgr_(mgr) {}
    virtual ~recordingDocument_C() = default;  // tests derive their own documents from it
    std::vector<std::string> closed;  // the project's name at each notification

    bool IsModified() const override { return false; }
    void SetModifiedFlag(bool) override {}
    void UpdateAllViews(int) override {}
    void PrjClosed() override {
        EXPECT_NE(nullptr, mgr_.GetPrjDBHandle()) << "told after the database went";
        closed.push_back(vuUtf16ToUtf8(mgr_.GetPrjName()));
    }

private:
    const handheld::PrjWorkspaceMgr_C& mgr_;
};

// A workspace "ws" in a scratch folder with a scripted prompts object and a recording document.
class workspaceTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(openWorkspace(mgr, s.File("prog") + u"/", s.File("ws"), prompts));
        mgr.SetDocument(&document);
    }
    void TearDown() override {
        mgr.ClosePrj();
        mgr.SetDocument(nullptr);
    }

    testFolder_C s{"hhui"};
    prjtest::scriptPrompts prompts;
    handheld::PrjWorkspaceMgr_C mgr;
    recordingDocument_C document{mgr};
};

}  // namespace hhuitest
