#include "app/desktop/panes/pages/CExplorerDlg.h"

#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>
#include <wx/utils.h>

#include "app/common/wxgui/wxPageView.h"
#include "app/desktop/logic/DesktopCommandIds.h"
#include "app/desktop/panes/pages/PagesArt.h"
#include "base/settings/vuWxText.h"

CExplorerDlg::CExplorerDlg(wxWindow* parent, const paneHost_S& host)
    : wxPanel(parent, wxID_ANY), host_(host), links_({true, {}, &PagesOpenOutside, {}}), router_(links_) {
    SetName(FramePaneDef(paneBrowser).name);
    // The address field lives beside the tool bars, not in one: a tool bar that runs out of room
    // moves its last items into an overflow menu, and the field with Go would go there first.
    tools_ = new wxToolBar(this, 1081, wxDefaultPosition, wxDefaultSize, wxTB_HORIZONTAL | wxTB_FLAT);
    tools_->AddTool(cmdBrowserBack, "Back", PagesToolPicture("back"), "Back");
    tools_->AddTool(cmdBrowserForward, "Forward", PagesToolPicture("forward"), "Forward");
    tools_->AddTool(cmdBrowserHome, "Home", PagesToolPicture("home"), "Home");
    tools_->AddSeparator();
    tools_->AddTool(cmdBrowserRefresh, "Refresh", PagesToolPicture("refresh"), "Refresh");
    tools_->AddTool(cmdBrowserStop, "Stop", PagesToolPicture("stop"), "Stop");
    tools_->Realize();
    tools_->SetMinSize(tools_->GetBestSize());
    address_ = new wxTextCtrl(this, 1082, wxEmptyString, wxDefaultPosition, FromDIP(wxSize(60, -1)), wxTE_PROCESS_ENTER);
    goTools_ = new wxToolBar(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTB_HORIZONTAL | wxTB_FLAT);
    goTools_->AddTool(cmdBrowserGo, "Go", PagesToolPicture("go"), "Go");
    goTools_->Realize();
    goTools_->SetMinSize(goTools_->GetBestSize());

    auto* bar = new wxBoxSizer(wxHORIZONTAL);
    bar->Add(tools_, wxSizerFlags().CenterVertical());
    bar->Add(new wxStaticText(this, 1083, "URL:"), wxSizerFlags().CenterVertical().Border(wxLEFT | wxRIGHT, FromDIP(4)));
    bar->Add(address_, wxSizerFlags(1).CenterVertical());
    bar->Add(goTools_, wxSizerFlags().CenterVertical());
    view_ = new wxPageView_C(this, router_);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(bar, wxSizerFlags().Expand());
    sizer->Add(view_, wxSizerFlags(1).Expand().Border(wxALL, 2));
    SetSizer(sizer);
    BindHistoryTools(tools_, view_);
    ShowLinksInStatusBar(view_);

    tools_->Bind(wxEVT_TOOL, [this](wxCommandEvent&) { view_->Go(homeUrl); }, cmdBrowserHome);
    tools_->Bind(wxEVT_TOOL, [this](wxCommandEvent&) { view_->Reload(); }, cmdBrowserRefresh);
    tools_->Bind(wxEVT_TOOL, [this](wxCommandEvent&) { view_->Stop(); }, cmdBrowserStop);
    goTools_->Bind(wxEVT_TOOL, [this](wxCommandEvent&) { GoTo(address_->GetValue()); }, cmdBrowserGo);
    address_->Bind(wxEVT_TEXT_ENTER, [this](wxCommandEvent&) { GoTo(address_->GetValue()); });
    // Only the user's keys raise it: the program changes the text with ChangeValue.
    address_->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { typing_ = true; });
    // The address shows where the engine went, which may differ from what was typed. An address
    // the user is typing stays while the field has the focus: a page that ends loading meanwhile
    // (the first one takes seconds) would otherwise replace it under the user's hands.
    view_->onStateChanged = [this] {
        if (typing_ && address_->HasFocus()) return;
        typing_ = false;
        const wxString url = vuToWxString(view_->CurrentUrl());
        if (!url.empty() && url != address_->GetValue()) address_->ChangeValue(url);
    };
    view_->Go(homeUrl);
}

void CExplorerDlg::GoTo(const wxString& address) {
    wxString url = address;
    url.Trim(true).Trim(false);
    if (url.empty()) return;
    typing_ = false;
    if (!url.Contains(":")) url = "http://" + url;
    view_->Go(vuFromWxString(url));
}
