// The handheld's POI page without its window: the page text of the dialog's mode, the command
// bar's commands and what each link of the page does. The dialog (HtmlViewDlg_C) shows the
// text in the shared page view and hands every link to OnLink.
//
// Modes: 0 details, 2 the same page with "[edit]" links (Edit swaps the two), 1 the notes of
// every POI of the project (no POI until a note link names one).
//
// Links, checked by the shared router first (POIPageLink.h); none ever reaches the web engine:
//   editpoiname, editfield, addnote  an editor for the shown POI (on the notes summary addnote
//                                    names the POI), opened by RunPending once the link's own
//                                    event is over; the page is built again afterwards, after
//                                    the field editor only when it reports a change
//   tel                              the number (checked: dial characters only, at most 64)
//                                    is dialled through the launcher
//   http, https, ftp, mailto         opened through the launcher
//   file                             opened through the launcher, only inside the project's
//                                    attachment folder
//   anything else                    refused: nothing happens
// A launcher that cannot start says why through the prompts.
//
// Delete POI deletes the shown POI with its values and links, then tells the open project's
// document, so the map view and any list let go of it before the dialog closes.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "app/common/logic/poipage/POIPageEnv.h"
#include "app/common/logic/poipage/POIPageLink.h"
#include "app/common/logic/poipage/POIPictureWidth.h"

class HhLauncher_C;
class PrjPrompts_V;
struct kwnFieldDefRec_S;
struct kwnPoiRec_S;

namespace handheld {
class PrjWorkspaceMgr_C;
}

enum hhPageMode_E : int { hhPageDetails = 0, hhPageNotes = 1, hhPageEdit = 2 };

// The page builder's view of the handheld: its program folder, the open project's attached
// files and icons.
class HhPageEnv_C : public POIPageEnv_V {
public:
    explicit HhPageEnv_C(handheld::PrjWorkspaceMgr_C& mgr) : mgr_(mgr) {}
    std::u16string ProgramFolder() const override;
    std::u16string AttachFilePath(std::u16string_view name) const override;
    std::u16string IconPath(std::u16string_view iconName) const override;
    int PictureWidthPx(std::u16string_view path) override { return widths_.WidthPx(path); }
    kwnDB_S* ProjectDB() const override;

    // What the links of a page may reach: the records of the open project, files of its
    // attachment folder.
    POIPageContext_S LinkContext(kwnPoiRec_S* poi, bool notesSummary) const;

private:
    handheld::PrjWorkspaceMgr_C& mgr_;
    POIPictureWidths_C widths_;
};

// The editors a page opens, each modal.
class HhPageEditors_V {
public:
    // Rename and retype.
    virtual void EditPoiName(kwnPoiRec_S* poi) = 0;
    // One field value; true when the value changed.
    virtual bool EditField(kwnPoiRec_S* poi, kwnFieldDefRec_S* field) = 0;
    virtual void TakeNote(kwnPoiRec_S* poi) = 0;

protected:
    ~HhPageEditors_V() = default;
};

class HhPageModel_C : private POILinkHandler_V {
public:
    // poi: the POI shown (none for the notes summary); mode: hhPageMode_E.
    HhPageModel_C(handheld::PrjWorkspaceMgr_C& mgr, HhPageEditors_V& editors, const HhLauncher_C& launcher,
                  kwnPoiRec_S* poi, int mode);
    HhPageModel_C(const HhPageModel_C&) = delete;
    HhPageModel_C& operator=(const HhPageModel_C&) = delete;

    int Mode() const { return mode_; }
    // The POI shown while it is live; none otherwise.
    kwnPoiRec_S* Poi() const;
    // The menu bar and the Edit and Take Note tools: only with a POI's page (not the summary).
    bool HasPoiCommands() const { return mode_ != hhPageNotes; }
    bool IsEditChecked() const { return mode_ == hhPageEdit; }

    // Builds the page of the current mode from the database; the links are checked against it.
    const std::u16string& RebuildPage();
    const std::u16string& Page() const { return page_; }
    // How many pages were built (a rebuild is what the dialog shows next).
    int BuildCount() const { return builds_; }
    // The folder the page's relative names resolve against: the program folder.
    std::u16string BaseFolder() const { return env_.ProgramFolder(); }

    // The router the page view hands every link to (it ends in this model).
    POILinkRouter_C& Router() { return router_; }
    // Told when a link leaves an editor waiting: the window runs RunPending once the link's
    // event is over.
    std::function<void()> onPending;

    // A link the user followed. True when an editor waits for RunPending.
    bool OnLink(std::u16string_view url);
    bool HasPending() const { return pending_ != pendingNone; }
    // Opens the waiting editor (when its records are still live), then builds the page again.
    void RunPending();

    // --- commands ---
    // Edit: details becomes the edit page and back; the page is built again.
    void ToggleEdit();
    // Take Note: the note editor for the shown POI, then the page again (saved or not).
    void TakeNote();
    // Delete POI: true when the POI is gone and the dialog closes; a failed delete shows the
    // store's text and keeps the page.
    bool DeletePoi();

private:
    // POILinkHandler_V
    void EditPoiName(kwnPoiRec_S* poi) override;
    void EditField(kwnPoiRec_S* poi, kwnFieldDefRec_S* field) override;
    void AddNote(kwnPoiRec_S* poi) override;
    void Dial(std::u16string_view number) override;
    bool OpenWeb(std::u16string_view url) override;
    bool OpenFile(std::u16string_view path, std::u16string_view url) override;

    enum pending_E { pendingNone, pendingName, pendingField, pendingNote };

    void launched(bool ok, const std::string& error);
    // One editor waits at a time: a second link before it opened replaces the first.
    void setPending(pending_E pending);

    handheld::PrjWorkspaceMgr_C& mgr_;
    HhPageEditors_V& editors_;
    const HhLauncher_C& launcher_;
    HhPageEnv_C env_;
    POILinkRouter_C router_;
    int mode_;
    int32_t poiId_ = 0;          // the POI shown; 0 none
    std::u16string page_;
    int builds_ = 0;
    pending_E pending_ = pendingNone;
    int32_t pendingField_ = 0;   // the field of a pending field editor
};
