/*
 * Shows the workspace's projects in a list and hands each user action to ProjMgrModel_C, which
 * holds the names, the starting selection and the outcome. Rows are appended in the model's name
 * order, so a row index is the model's index for Open and Delete. Open ends the dialog with
 * wxID_OK only when the model answers closeOk. Import always ends it with wxID_OK once the model
 * has seen the import's result. Enter, a double click and the OK button all reach the same onOpen.
 */
#include "app/handheld/dialogs/ProjMgrDlg.h"

#include <wx/listbox.h>
#include <wx/utils.h>

#include "app/handheld/wxbase/CIconButton.h"
#include "app/handheld/workspace/PrjMapLists.h"
#include "app/handheld/workspace/PrjWorkspaceMgr.h"
#include "base/settings/vuWxText.h"

ProjMgrDlg::ProjMgrDlg(wxWindow* parent, std::u16string_view toSelect, HhMapOpener_F open, runImport_F runImport)
    : CHhDialog(parent, "Project Manager"),
      model_(handheld::g_GetPrjWorkspaceMgr(), handheld::g_PrjMapLists(), handheld::g_GetPrjWorkspaceMgr().GetPrompts(),
             std::move(open)),
      runImport_(std::move(runImport)) {
    list_ = new wxListBox(this, idList);
    const wxSize buttonSize = IsLargeLayout() ? wxSize(67, 90) : wxSize(37, 52);
    cancel_ = AddIconButton(wxID_CANCEL, "cancel", "", buttonSize);
    open_ = AddIconButton(wxID_OK, "ok", "", buttonSize);
    delete_ = AddIconButton(idDelete, "delete", "", buttonSize);
    import_ = AddIconButton(idImport, "import", "", buttonSize);
    layout();
    {
        wxBusyCursor wait;
        // FillList gives the row to select, or a negative value, which leaves the list without a
        // selection.
        const int select = model_.FillList(toSelect);
        for (const vuWString_C& name : model_.GetNames()) list_->Append(vuToWxString(name));
        if (select >= 0) list_->SetSelection(select);
    }

    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { onOpen(); }, wxID_OK);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { onDelete(); }, idDelete);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { onImport(); }, idImport);
    list_->Bind(wxEVT_LISTBOX_DCLICK, [this](wxCommandEvent&) { onOpen(); });
    // Enter on the list opens, as on the device.
    list_->Bind(wxEVT_KEY_DOWN, [this](wxKeyEvent& e) {
        if (e.GetKeyCode() == WXK_RETURN || e.GetKeyCode() == WXK_NUMPAD_ENTER) onOpen();
        else e.Skip();
    });
    Bind(wxEVT_SIZE, [this](wxSizeEvent& e) { layout(); e.Skip(); });
    // Each time the dialog becomes active again, after another window on top of it closes, the
    // list takes the focus back so Enter and the arrow keys keep working.
    Bind(wxEVT_ACTIVATE, [this](wxActivateEvent& e) {
        if (e.GetActive()) list_->SetFocus();
        e.Skip();
    });
    list_->SetFocus();
}

void ProjMgrDlg::onOpen() {
    ProjMgrModel_C::result_E result;
    {
        wxBusyCursor wait;
        // With no row selected, GetSelection gives wxNOT_FOUND (-1), which goes to the model
        // unchanged.
        result = model_.Open(list_->GetSelection());
    }
    if (result == ProjMgrModel_C::closeOk) EndDialog(wxID_OK);
}

void ProjMgrDlg::onDelete() {
    const int selected = list_->GetSelection();
    // The row goes only when the model reports the project deleted, so list rows and model names
    // stay index-aligned.
    if (model_.Delete(selected)) list_->Delete(static_cast<unsigned>(selected));
    list_->SetFocus();
}

void ProjMgrDlg::onImport() {
    // Without an import function the result counts as nothing imported; AfterImport runs in either
    // case.
    const vuWString_C imported = runImport_ ? runImport_() : vuWString_C();
    {
        wxBusyCursor wait;
        model_.AfterImport(imported.Str());
    }
    EndDialog(wxID_OK);
}

void ProjMgrDlg::layout() {
    const wxSize client = GetClientSize();
    const bool large = client.x > 400;
    const int buttonHeight = large ? 90 : 52, cancelWidth = large ? 67 : 37, step = large ? 73 : 43;
    // The list fills the client area with a 3-pixel margin above the button row. For example, a
    // 480-pixel-wide client is large: 67x90 buttons start at x=3 every 73 pixels, and the list is
    // the client height minus 102 pixels high.
    list_->SetSize(3, 3, client.x - 6, client.y - buttonHeight - 9 - 3);
    PlaceButtonRow({cancel_, open_, delete_, import_}, 3, step, wxSize(cancelWidth, buttonHeight), 3);
}
