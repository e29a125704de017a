// The POI Information pane: a Back/Forward tool bar over the one page view. Every page the
// program shows of a POI is written to a page file and shown here; the POI tip shows it too.
// It is the POI pages' window for the program's logic (PoiPagesPane_V).
#pragma once

#include <memory>

#include <wx/panel.h>

#include "app/common/logic/poipage/POIPageLink.h"
#include "app/desktop/logic/DocPanes.h"
#include "app/desktop/panes/pages/PoiPagesPane.h"
#include "app/desktop/panes/pages/PoiPageModel.h"

class CPoiPopupInfoWnd;
class wxPageView_C;
class wxToolBar;

class CPOIInfoWebDlg : public wxPanel, public PoiPagesPane_V {
public:
    CPOIInfoWebDlg(wxWindow* parent, const paneHost_S& host);
    ~CPOIInfoWebDlg() override;

    // A tip of the POI it shows already only moves to the new anchor: its page is built again
    // by the notice of a change (OnUpdate), not by every show.
    void ShowPOITip(kwnRec_S* poi, const pxRect_S& screenAnchor) override;
    void UpdatePOIInfoPane(kwnRec_S* poi) override;
    void Clear() override;
    // Changed objects: the shown POI's page is built once more, for the pane and its tip.
    void OnUpdate(int what) override;

    // The tip shows the POI's page, pointing at anchor (screen coordinates); the pane shows it
    // too.
    void ShowTipAt(kwnPoiRec_S* poi, const poiTipRect_S& anchor);
    // The pane goes to the URL (links clicked in the tip).
    void Navigate(std::u16string_view url);
    // Back and forward off, the pane empty.
    void Reset();

    wxPageView_C* PageView() const { return view_; }
    CPoiPopupInfoWnd* Tip() const { return tip_; }
    // The POI whose page was shown last; none after Clear.
    int32_t ShownPoiId() const { return shownPoiId_; }
    // How many page files were built (tests).
    size_t PageBuildCount() const { return pageBuilds_; }

private:
    // Writes the POI's page file; the pane goes there, and the tip too when tipAnchor is given.
    void showPoi(kwnPoiRec_S* poi, const poiTipRect_S* tipAnchor);

    paneHost_S host_;
    std::unique_ptr<DesktopPageEnv_C> env_;  // the open project's workspace; null in a frame without one
    DesktopPageLinks_C links_;
    POILinkRouter_C router_;
    wxToolBar* tools_ = nullptr;
    wxPageView_C* view_ = nullptr;
    CPoiPopupInfoWnd* tip_ = nullptr;
    int32_t shownPoiId_ = 0;
    size_t pageBuilds_ = 0;
    // The last page built, and the tip's POI and anchor (screen coordinates).
    std::u16string pageUrl_;
    poiTipSize_S pageSize_;
    POIPageContext_S pageContext_;
    int32_t tipPoiId_ = 0;
    poiTipRect_S tipAnchor_;
};
