#include "app/handheld/dialogs/HtmlViewDlg.h"

#include <wx/menu.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/webview.h>

#include "app/common/wxgui/wxPageView.h"
#include "app/common/wxgui/wxPopupAbove.h"
#include "app/common/wxgui/wxWebViewKeys.h"
#include "app/handheld/wxbase/CIconButton.h"
#include "app/handheld/wxbase/HhLook.h"
#include "app/handheld/ui/HhCommandIds.h"
#include "app/handheld/workspace/PrjWorkspaceMgr.h"

namespace {

struct pageTool_S {
    int id;
    const char* picture;
    bool check;
    bool summary;  // on the notes summary's bar too
};
constexpr pageTool_S pageTools[] = {
    {hhCmdPageBack, "back", false, true},
    {hhCmdPageEdit, "edit", true, false},
    {hhCmdPageTakeNote, "note", false, false},
};

}  // namespace

HtmlViewDlg_C::HtmlViewDlg_C(wxWindow* parent, HhPageEditors_V& editors, const HhLauncher_C& launcher,
                             kwnPoiRec_S* poi, int mode)
    : CHhDialog(parent, mode == hhPageNotes ? "Notes" : "POI"),
      model_(handheld::g_GetPrjWorkspaceMgr(), editors, launcher, poi, mode) {
    view_ = new wxPageView_C(this, model_.Router());
    // The page's text at the device's dots per inch, as the rest of the program's.
    if (wxWebView* web = view_->WebView()) web->SetZoomFactor(static_cast<float>(HhGetScreen().PageZoom()));

    // The command bar, as the main window's: "Menu" on the left, the tools on the right.
    bar_ = new wxPanel(this, wxID_ANY);
    bar_->SetBackgroundColour(wxColour(236, 236, 236));
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    if (model_.HasPoiCommands()) {
        auto* menu = new CIconButton(bar_, hhCmdMenu, "Menu");
        menu->SetColor(0, 0xECECEC, false);
        menu->SetColor(2, 0xECECEC, false);
        row->Add(menu, wxSizerFlags().Expand());
    }
    row->AddStretchSpacer();
    const int edge = HhGetScreen().IconEdgePx();
    for (const pageTool_S& t : pageTools) {
        if (!model_.HasPoiCommands() && !t.summary) continue;
        auto* tool = new CIconButton(bar_, t.id, "", HhPicture(t.picture, edge), wxSize(edge + 6, edge + 6));
        tool->SetColor(0, 0xD0D0D0, false);
        tool->SetColor(2, 0xECECEC, false);
        tool->SetColor(4, 0xECECEC, false);
        tool->SetCheckMode(t.check);
        row->Add(tool, wxSizerFlags().Border(wxLEFT, 1));
    }
    bar_->SetSizer(row);
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(view_, wxSizerFlags(1).Expand());
    column->Add(bar_, wxSizerFlags().Expand());
    SetSizer(column);
    Layout();

    bar_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { onShowMenu(); }, hhCmdMenu);
    bar_->Bind(wxEVT_BUTTON, [this](wxCommandEvent& e) {
        if (e.GetId() == hhCmdMenu) return e.Skip();
        RunCommand(e.GetId());
    });
    Bind(wxEVT_MENU, [this](wxCommandEvent& e) { RunCommand(e.GetId()); });
    Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& e) {
        if (e.GetKeyCode() == WXK_LEFT) return back();
        e.Skip();
    });
    // Once the user has tapped into the page, its engine takes the keys before the dialog.
    wxOnWebViewKey(view_->WebView(), [this](int key) {
        if (key != WXK_LEFT) return false;
        back();
        return true;
    });
    // An editor a link asks for opens once the link's own event is over.
    model_.onPending = [this] {
        CallAfter([this] {
            model_.RunPending();
            show();
        });
    };
    model_.RebuildPage();
    show();
    // The page has the focus as the dialog opens, as the device's page control takes it.
    if (wxWebView* web = view_->WebView()) web->SetFocus();
}

HtmlViewDlg_C::~HtmlViewDlg_C() { model_.onPending = nullptr; }

CIconButton* HtmlViewDlg_C::Tool(int id) const {
    return id == hhCmdMenu ? nullptr : dynamic_cast<CIconButton*>(bar_->FindWindow(id));
}

std::unique_ptr<wxMenu> HtmlViewDlg_C::MakeMenu() {
    auto menu = std::make_unique<wxMenu>();
    menu->Append(hhCmdPageTakeNote, "Take Note");
    menu->Append(hhCmdPageEdit, "Edit");
    menu->Append(hhCmdPageDeletePoi, "Delete POI");
    menu->Append(hhCmdPageMenuBack, "Back");
    return menu;
}

void HtmlViewDlg_C::onShowMenu() {
    std::unique_ptr<wxMenu> menu = MakeMenu();
    // Upward from the button's top edge, as the main window's.
    const wxWindow* button = bar_->FindWindow(hhCmdMenu);
    wxPopupMenuAbove(bar_, *menu, button ? button->GetPosition() : wxPoint(0, 0));
}

void HtmlViewDlg_C::RunCommand(int id) {
    switch (id) {
        case hhCmdPageBack:
        case hhCmdPageMenuBack:
            back();
            return;
        case hhCmdPageEdit:
            model_.ToggleEdit();
            break;
        case hhCmdPageTakeNote:
            model_.TakeNote();
            break;
        case hhCmdPageDeletePoi:
            if (model_.DeletePoi()) back();
            return;
        default:
            return;
    }
    show();
}

void HtmlViewDlg_C::back() {
    wxBusyCursor wait;
    EndDialog(wxID_OK);
}

void HtmlViewDlg_C::show() {
    if (CIconButton* edit = Tool(hhCmdPageEdit)) edit->SetChecked(model_.IsEditChecked());
    // An empty page leaves the view as it was.
    if (model_.BuildCount() == shownBuild_ || model_.Page().empty()) return;
    shownBuild_ = model_.BuildCount();
    view_->ShowHtml(model_.Page(), model_.BaseFolder());
    ++shown_;
}
