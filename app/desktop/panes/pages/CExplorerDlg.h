// The Browser pane: Back, Forward, Home, Refresh, Stop, an address field and Go over the one
// page view. Addresses typed are the user's own choice; links in pages go through the link
// router like every page's (web links followed here, no program links, no scripts).
#pragma once

#include <wx/panel.h>

#include "app/common/logic/poipage/POIPageLink.h"
#include "app/desktop/logic/DocPanes.h"
#include "app/desktop/panes/pages/PoiPageModel.h"

class wxPageView_C;
class wxTextCtrl;
class wxToolBar;

class CExplorerDlg : public wxPanel {
public:
    CExplorerDlg(wxWindow* parent, const paneHost_S& host);

    // Goes to the address as typed ("http://" goes in front of one without a scheme).
    void GoTo(const wxString& address);
    wxPageView_C* PageView() const { return view_; }
    wxTextCtrl* Address() const { return address_; }
    // The bar that holds Go, at the right end of the address field.
    wxToolBar* GoBar() const { return goTools_; }

    // The home page: the browser keeps none of its own here.
    static constexpr const char16_t* homeUrl = u"about:blank";

private:
    paneHost_S host_;
    DesktopPageLinks_C links_;
    POILinkRouter_C router_;
    wxToolBar* tools_ = nullptr;
    wxTextCtrl* address_ = nullptr;
    wxToolBar* goTools_ = nullptr;
    wxPageView_C* view_ = nullptr;
    bool typing_ = false;  // the user changed the address since it was last sent or shown
};
