/*
 * Shows a POI's generated page in the pane's page view and, when given a screen anchor, in a popup
 * tip as well. showPoi builds the page file in the workspace's work folder. It records the POI id,
 * page URL, content size and link context, so ShowPOITip can re-anchor a tip that already shows
 * that page without building it again. OnUpdate clears the pane when the document closes or the
 * shown POI is no longer live, and builds the page again after object changes. Without a project
 * workspace env_ is null and no page is built.
 */
#include "app/desktop/panes/pages/CPOIInfoWebDlg.h"

#include <wx/sizer.h>
#include <wx/toolbar.h>
#include <wx/utils.h>

#include "app/common/logic/PixelGeometry.h"
#include "app/common/wxgui/wxPageView.h"
#include "app/desktop/logic/DesktopCommandIds.h"
#include "app/desktop/logic/DocProject.h"
#include "app/desktop/panes/pages/CPoiPopupInfoWnd.h"
#include "app/desktop/panes/pages/PagesArt.h"
#include "base/projectdb/kwnObject.h"
#include "base/settings/vuWxText.h"
#include "base/workspace/PrjWorkspaceMgr.h"

CPOIInfoWebDlg::CPOIInfoWebDlg(wxWindow* parent, const paneHost_S& host)
    : wxPanel(parent, wxID_ANY),
      host_(host),
      env_(host.project && host.project->GetWorkspace() ? std::make_unique<DesktopPageEnv_C>(*host.project->GetWorkspace())
                                                         : nullptr),
      links_({true, {}, &PagesOpenOutside, {}}),
      router_(links_) {
    SetName(FramePaneDef(panePOIInfo).name);
    tools_ = new wxToolBar(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTB_HORIZONTAL | wxTB_FLAT);
    tools_->AddTool(cmdBrowserBack, "Back", PagesToolPicture("back"), "Back");
    tools_->AddTool(cmdBrowserForward, "Forward", PagesToolPicture("forward"), "Forward");
    tools_->Realize();
    view_ = new wxPageView_C(this, router_);
    StackToolsOverPage(this, tools_, view_);
    ShowLinksInStatusBar(view_);
    // The tip is made with the pane, hidden, so that showing it does not wait for its engine.
    tip_ = new CPoiPopupInfoWnd(wxGetTopLevelParent(parent) ? wxGetTopLevelParent(parent) : parent,
                                {false, [this](std::u16string_view url) { Navigate(url); }, &PagesOpenOutside, {}});
    // The pane starts on the blank page with no POI shown.
    Reset();
}

CPOIInfoWebDlg::~CPOIInfoWebDlg() = default;

void CPOIInfoWebDlg::Navigate(std::u16string_view url) {
    // The busy cursor stays while Go runs.
    wxBusyCursor wait;
    view_->Go(url);
}

void CPOIInfoWebDlg::Reset() {
    shownPoiId_ = 0;
    pageUrl_.clear();
    view_->Go(u"about:blank");
}

void CPOIInfoWebDlg::Clear() {
    tip_->HideTip();
    tipPoiId_ = 0;
    Reset();
}

void CPOIInfoWebDlg::OnUpdate(int what) {
    if (what & docChangeClosed) {
        Clear();
        return;
    }
    // Only object changes matter, and only while a POI is shown and a workspace exists.
    if (!(what & docChangeObjects) || !shownPoiId_ || !env_) return;
    kwnDB_S* db = env_->ProjectDB();
    // A POI that is no longer live clears the pane and hides its tip.
    auto* poi = db ? kwnGetLive<kwnPoiRec_S>(db, kwnObjPOI, shownPoiId_) : nullptr;
    if (!poi) {
        Clear();
        return;
    }
    // The tip of that POI shows the new page where it is.
    const bool tip = tip_->HasPage() && tipPoiId_ == poi->id;
    showPoi(poi, tip ? &tipAnchor_ : nullptr);
}

void CPOIInfoWebDlg::UpdatePOIInfoPane(kwnRec_S* poi) {
    if (!poi || poi->objType != kwnObjPOI) return;
    showPoi(static_cast<kwnPoiRec_S*>(poi), nullptr);
}

void CPOIInfoWebDlg::ShowPOITip(kwnRec_S* poi, const pxRect_S& screenAnchor) {
    if (!poi || poi->objType != kwnObjPOI) {
        tip_->HideTip();
        tipPoiId_ = 0;
        return;
    }
    const poiTipRect_S at{screenAnchor.left, screenAnchor.top, screenAnchor.right, screenAnchor.bottom};
    // The tip already shows the pane's current page for this POI, so only its anchor moves and
    // nothing is built.
    if (tip_->HasPage() && tipPoiId_ == poi->id && shownPoiId_ == poi->id && !pageUrl_.empty()) {
        tipAnchor_ = at;
        tip_->ShowPage(pageUrl_, pageSize_, at, pageContext_);
        return;
    }
    ShowTipAt(static_cast<kwnPoiRec_S*>(poi), at);
}

void CPOIInfoWebDlg::ShowTipAt(kwnPoiRec_S* poi, const poiTipRect_S& anchor) { showPoi(poi, &anchor); }

void CPOIInfoWebDlg::showPoi(kwnPoiRec_S* poi, const poiTipRect_S* tipAnchor) {
    if (!env_) return;  // a frame without a project shows no page
    PrjWorkspaceMgr_C& mgr = env_->Manager();
    const poiPageFile_S file = WritePoiPageFile(*env_, poi, mgr.GetWorkFolder().Str());
    // An error is reported, but the page is still shown with whatever URL came back.
    if (!file.error.empty() && host_.project) host_.project->ShowError(file.error);
    ++pageBuilds_;
    const POIPageContext_S context = env_->LinkContext(poi);
    // The router gets the POI's context before the page loads, so the new page's links use it.
    router_.SetContext(context);
    shownPoiId_ = poi->id;
    pageUrl_ = file.url;
    pageSize_ = PoiTipContentSize(file.page);
    pageContext_ = context;
    if (tipAnchor) {
        tipPoiId_ = poi->id;
        tipAnchor_ = *tipAnchor;
        tip_->ShowPage(file.url, pageSize_, *tipAnchor, context);
    }
    view_->Go(file.url);
}
