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
    tools_ = new wxToolBar(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTB_HORIZONTAL | wxTB_FLAT);
    tools_->AddTool(cmdBrowserBack, "Back", PagesToolPicture("back"), "Back");
    tools_->AddTool(cmdBrowserForward, "Forward", PagesToolPicture("forward"), "Forward");
    tools_->AddTool(cmdBrowserHome, "Home", PagesToolPicture("home"), "Home");
    tools_->AddSeparator();
    tools_->AddTool(cmdBrowserRefresh, "Refresh", PagesToolPicture("refresh"), "Refresh");
    tools_->AddTool(cmdBrowserStop, "Stop", PagesToolPicture("stop"), "Stop");
    tools_->AddSeparator();
    tools_->AddControl(new wxStaticText(tools_, wxID_ANY, "URL:"));
    address_ = new wxTextCtrl(tools_, wxID_ANY, wxEmptyString, wxDefaultPosition, FromDIP(wxSize(300, -1)),
                              wxTE_PROCESS_ENTER);
    tools_->AddControl(address_);
    tools_->AddTool(cmdBrowserGo, "Go", PagesToolPicture("go"), "Go");
    tools_->Realize();

    view_ = new wxPageView_C(this, router_);
    StackToolsOverPage(this, tools_, view_);

    tools_->Bind(wxEVT_TOOL, [this](wxCommandEvent&) { view_->Go(homeUrl); }, cmdBrowserHome);
    tools_->Bind(wxEVT_TOOL, [this](wxCommandEvent&) { view_->Reload(); }, cmdBrowserRefresh);
    tools_->Bind(wxEVT_TOOL, [this](wxCommandEvent&) { view_->Stop(); }, cmdBrowserStop);
    tools_->Bind(wxEVT_TOOL, [this](wxCommandEvent&) { GoTo(address_->GetValue()); }, cmdBrowserGo);
    address_->Bind(wxEVT_TEXT_ENTER, [this](wxCommandEvent&) { GoTo(address_->GetValue()); });
    // The address shows where the engine went, which may differ from what was typed.
    view_->onStateChanged = [this] {
        const wxString url = vuToWxString(view_->CurrentUrl());
        if (!url.empty() && url != address_->GetValue()) address_->ChangeValue(url);
    };
    Bind(wxEVT_SIZE, [this](wxSizeEvent& e) {
        e.Skip();
        CallAfter([this] { layoutAddress(); });
    });
    view_->Go(homeUrl);
}

void CExplorerDlg::GoTo(const wxString& address) {
    wxString url = address;
    url.Trim(true).Trim(false);
    if (url.empty()) return;
    if (!url.Contains(":")) url = "http://" + url;
    view_->Go(vuFromWxString(url));
}

// The address field takes the width the other tools leave, so Go stays at the right end.
void CExplorerDlg::layoutAddress() {
    int others = 0;
    for (size_t i = 0; i < tools_->GetToolsCount(); ++i) {
        const wxToolBarToolBase* tool = tools_->GetToolByPos(int(i));
        if (tool->IsControl() && tool->GetControl() == address_) continue;
        others += tool->IsControl() ? tool->GetControl()->GetSize().x
                                    : tool->IsSeparator() ? FromDIP(8) : tools_->GetToolSize().x + FromDIP(8);
    }
    const int width = tools_->GetClientSize().x - others - FromDIP(8);
    if (width <= 0 || width == address_->GetSize().x) return;
    address_->SetSize(width, -1);
    tools_->Realize();
}
