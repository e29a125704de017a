#include "app/handheld/program/CMainFrame.h"

#include <wx/button.h>
#include <wx/menu.h>
#include <wx/panel.h>
#include <wx/sizer.h>

#include "app/common/wxgui/wxPopupAbove.h"
#include "app/handheld/wxbase/CIconButton.h"
#include "app/handheld/dialogs/HhDialogs.h"
#include "app/handheld/wxbase/HhLook.h"
#include "app/handheld/ui/HhCommands.h"
#include "app/handheld/ui/HhOptions.h"
#include "app/handheld/tileview/CAreaMapWnd.h"
#include "app/handheld/workspace/PrjWorkspaceMgr.h"
#include "base/projectdb/kwnObjTypes.h"

CMainFrame::CMainFrame(const HhScreen_S& screen, HhOptions_C& options, HhDialogs_C& dialogs)
    : wxFrame(nullptr, wxID_ANY, "Ravlet", wxDefaultPosition, wxDefaultSize,
              wxDEFAULT_FRAME_STYLE & ~(wxRESIZE_BORDER | wxMAXIMIZE_BOX)),
      options_(options),
      dialogs_(dialogs) {
    if (const wxBitmap icon = HhPicture("ravlet-handheld", 32); icon.IsOk()) {
        wxIcon frameIcon;
        frameIcon.CopyFromBitmap(icon);
        SetIcon(frameIcon);
    }
    SetFont(HhFont(8));
    SetBackgroundColour(HhColour(hhDialogRgb));

    // The view opens its dialogs (POI page, notes summary, ...) through the same factory.
    mapView_ = new CAreaMapWnd(this, &dialogs_, screen);
    CAreaMapWnd::services_S services;
    services.gridFolder = [](kwnMapRec_S* map) { return handheld::g_GetPrjWorkspaceMgr().GetMapGridFolder(map); };
    services.overviewOn = [this] { return options_.IsOverviewOn(); };
    services.prompts = [] { return handheld::g_GetPrjWorkspaceMgr().GetPrompts(); };
    services.typeIcon = [](kwnPoiRec_S* poi) { return HhTypePicture(kwnGetPoiType(poi)); };
    mapView_->SetServices(std::move(services));
    // The buttons' pictures fill their 28-pixel squares at every screen size.
    const int buttonEdge = MapButtonBar_C::cellPx - 2 * MapButtonBar_C::insetPx;
    mapView_->SetButtonIcons(HhPicture("details", buttonEdge), HhPicture("note", buttonEdge));
    // A new workspace closes the open project: the view lets go of it first.
    options_.SetWorkspaceChangedHook([this] {
        mapView_->Model().OnPrjClosed();
        mapView_->Redraw();
    });
    mapView_->SetBackgroundColour(HhColour(hhDialogRgb));

    // The command bar: "Menu", then the map tools in their order.
    commandBar_ = new wxPanel(this, wxID_ANY);
    commandBar_->SetBackgroundColour(wxColour(236, 236, 236));
    auto* bar = new wxBoxSizer(wxHORIZONTAL);
    auto* menuButton = new CIconButton(commandBar_, hhCmdMenu, "Menu");
    menuButton->SetColor(0, 0xECECEC, false);
    menuButton->SetColor(2, 0xECECEC, false);
    bar->Add(menuButton, wxSizerFlags().Expand());
    bar->AddStretchSpacer();
    const int edge = screen.IconEdgePx();
    for (const HhCommand_S& c : HhToolbarCommands()) {
        const wxBitmap picture = HhPicture(c.picture, edge);
        auto* tool = new CIconButton(commandBar_, c.id, "", picture, wxSize(edge + 6, edge + 6));
        // A tool the view cannot carry out now is greyed, as the device's command bar shows it.
        if (picture.IsOk()) tool->SetIcon(picture, wxBitmap(), picture.ConvertToDisabled());
        tool->SetColor(0, 0xD0D0D0, false);
        tool->SetColor(2, 0xECECEC, false);
        tool->SetColor(4, 0xECECEC, false);
        tool->SetCheckMode(c.isCheck);
        tools_.push_back(tool);
        bar->Add(tool, wxSizerFlags().Border(wxLEFT, 1));
    }
    commandBar_->SetSizer(bar);

    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(mapView_, wxSizerFlags(1).Expand());
    column->Add(commandBar_, wxSizerFlags().Expand());
    SetSizer(column);

    // The whole device screen is the program's: client area plus command bar.
    SetClientSize(screen.widthPx, screen.heightPx);
    SetSizeHints(GetSize(), GetSize());
    Layout();

    // The chain: the map view, then the application.
    router_.SetTarget(CommandRouter_C::slotView, &mapView_->Model());
    hhAppActions_S app;
    app.projectManager = [this] { dialogs_.ShowProjectManager(); };
    app.mapList = [this] { dialogs_.ShowMapList(); };
    app.search = [this] { dialogs_.ShowSearch(); };
    app.options = [this] { dialogs_.ShowOptions(this, options_); };
    app.about = [this] { dialogs_.ShowAbout(); };
    app.quit = [this] { Close(); };
    HhAddAppCommands(appCommands_, std::move(app));
    router_.SetTarget(CommandRouter_C::slotApp, &appCommands_);

    commandBar_->Bind(wxEVT_BUTTON, &CMainFrame::onShowMenu, this, hhCmdMenu);
    for (CIconButton* tool : tools_) tool->Bind(wxEVT_BUTTON, &CMainFrame::onTool, this);
    Bind(wxEVT_MENU, &CMainFrame::onMenu, this);
    Bind(wxEVT_UPDATE_UI, &CMainFrame::onUpdateUi, this);
    Bind(wxEVT_SET_FOCUS, [this](wxFocusEvent&) { mapView_->SetFocus(); });
}

CMainFrame::~CMainFrame() { options_.SetWorkspaceChangedHook({}); }

std::unique_ptr<wxMenu> CMainFrame::MakeMenu() {
    auto menu = std::make_unique<wxMenu>();
    for (const HhCommand_S& c : HhCommandCatalogue()) {
        if (!c.text) continue;
        if (c.id == hhCmdQuit) menu->AppendSeparator();
        menu->Append(c.id, wxString::FromUTF8(c.text));
    }
    return menu;
}

CIconButton* CMainFrame::GetTool(int id) const {
    for (CIconButton* tool : tools_)
        if (tool->GetId() == id) return tool;
    return nullptr;
}

void CMainFrame::RunCommand(int id) { router_.Route(id); }

void CMainFrame::onTool(wxCommandEvent& event) {
    // A check tool toggles itself on click; its state follows the view at the next update.
    RunCommand(event.GetId());
    // A tap on a tool takes the focus; the arrow keys belong to the map view.
    mapView_->SetFocus();
}

void CMainFrame::onMenu(wxCommandEvent& event) { RunCommand(event.GetId()); }

void CMainFrame::onShowMenu(wxCommandEvent&) {
    std::unique_ptr<wxMenu> menu = MakeMenu();
    // Upward from the button's top edge: below it there is no more screen.
    const wxWindow* button = commandBar_->FindWindow(hhCmdMenu);
    wxPopupMenuAbove(commandBar_, *menu, button ? button->GetPosition() : wxPoint(0, 0));
}

// The catalogue's commands take their state from the chain (a menu entry as it opens, a tool
// at idle time); other ids are left to their own windows.
void CMainFrame::onUpdateUi(wxUpdateUIEvent& event) {
    const HhCommand_S* command = HhFindCommand(event.GetId());
    if (!command) {
        event.Skip();
        return;
    }
    cmdState_S state;
    router_.RouteUpdate(command->id, state);
    event.Enable(state.enabled);
    if (command->isCheck) event.Check(state.checked);
}
