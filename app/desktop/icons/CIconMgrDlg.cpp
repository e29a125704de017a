/*
 * Builds the Icon Manager window: two report lists side by side, each with its own image list, the
 * "<" and ">" buttons between them, and a Close button under a separator. Every command button
 * goes through onButton. onButton first copies both lists' selections into IconMgrModel_C, then
 * runs one model command behind a busy cursor. Only when the command reports a change does it
 * refill the named side and move the focus. Label edits go to the model's Rename: a refused name
 * reopens the editor, and an accepted new name refills that side after the edit has ended.
 */
#include "app/desktop/icons/CIconMgrDlg.h"

#include <wx/button.h>
#include <wx/listctrl.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/utils.h>

#include "app/desktop/icons/IconImageList.h"
#include "app/desktop/logic/DocMapView.h"
#include "app/desktop/logic/LomzoDoc.h"
#include "base/settings/vuWxText.h"

namespace {

using side_E = IconMgrModel_C::side_E;
constexpr side_E kProject = IconMgrModel_C::projectSide;
constexpr side_E kPool = IconMgrModel_C::poolSide;

// The list has no header and editable labels, so each row's text and picture live in its single
// column 0.
wxListCtrl* makeList(wxWindow* parent, int id) {
    auto* list = new wxListCtrl(parent, id, wxDefaultPosition, parent->FromDIP(wxSize(200, 220)),
                                wxLC_REPORT | wxLC_NO_HEADER | wxLC_EDIT_LABELS | wxBORDER_THEME);
    list->AppendColumn(wxEmptyString);
    // The one column fills the list's width.
    list->Bind(wxEVT_SIZE, [list](wxSizeEvent& event) {
        // The client width is used, not the outer width. Skip lets the list's own size handling
        // run as well.
        list->SetColumnWidth(0, list->GetClientSize().GetWidth());
        event.Skip();
    });
    return list;
}

// Walks the selected items in ascending order, starting before the first item (-1) and stopping
// when GetNextItem returns -1. For example, rows 0 and 3 selected give {0, 3}, and no selection
// gives an empty vector.
std::vector<int> selectedRows(const wxListCtrl* list) {
    std::vector<int> rows;
    for (long i = list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); i != -1;
         i = list->GetNextItem(i, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED))
        rows.push_back(int(i));
    return rows;
}

}  // namespace

// images_ is indexed by side: projectSide is 0 and poolSide is 1, so the order {project, system}
// matches lists_.
CIconMgrDlg::CIconMgrDlg(wxWindow* parent, CLomzoDoc& doc, IconImageList_C& systemIcons,
                         IconImageList_C& projectIcons, bool importFirst)
    : wxResizableDialog_C(parent, "Icon Manager", u"CIconMgrDlg"),
      model_(doc),
      images_{&projectIcons, &systemIcons},
      importFirst_(importFirst) {
    SetName("CIconMgrDlg");
    const int gap = FromDIP(6);
    lists_[kProject] = makeList(this, idProjectList);
    lists_[kPool] = makeList(this, idPoolList);
    // SetImageList does not hand the image lists to the controls, so the lists never delete these
    // program-owned image lists.
    lists_[kProject]->SetImageList(&projectIcons.GetImageList(), wxIMAGE_LIST_SMALL);
    lists_[kPool]->SetImageList(&systemIcons.GetImageList(), wxIMAGE_LIST_SMALL);

    // Left half: the project's label, its "X" and list. Middle: "<" and ">". Right half: the
    // pool's label, its "X", "Import..." at the right edge, and its list. Both lists grow.
    // Both heads as tall as "Import...", so that the two lists start level.
    auto* import = new wxButton(this, idImport, "Import...");
    // "Import..." is created before the heads so that its best height can set the project head's
    // minimum height.
    auto* projectHead = new wxBoxSizer(wxHORIZONTAL);
    projectHead->SetMinSize(wxSize(-1, import->GetBestSize().y));
    projectHead->Add(new wxStaticText(this, idProjectLabel, "Project Icons:"), wxSizerFlags(1).CenterVertical());
    projectHead->Add(new wxButton(this, idDeleteProject, "X", wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT));
    auto* left = new wxBoxSizer(wxVERTICAL);
    left->Add(projectHead, wxSizerFlags().Expand().Border(wxBOTTOM, gap));
    left->Add(lists_[kProject], wxSizerFlags(1).Expand());

    auto* middle = new wxBoxSizer(wxVERTICAL);
    middle->AddStretchSpacer();
    middle->Add(new wxButton(this, idAddToProject, "<", wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT),
                wxSizerFlags().Expand().Border(wxBOTTOM, gap));
    middle->Add(new wxButton(this, idCopyToPool, ">", wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT),
                wxSizerFlags().Expand());
    middle->AddStretchSpacer();

    auto* poolHead = new wxBoxSizer(wxHORIZONTAL);
    poolHead->Add(new wxStaticText(this, idPoolLabel, "Icon Pool:"), wxSizerFlags().CenterVertical());
    poolHead->Add(new wxButton(this, idDeletePool, "X", wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT),
                  wxSizerFlags().Border(wxLEFT, gap));
    poolHead->AddStretchSpacer();
    poolHead->Add(import);
    auto* right = new wxBoxSizer(wxVERTICAL);
    right->Add(poolHead, wxSizerFlags().Expand().Border(wxBOTTOM, gap));
    right->Add(lists_[kPool], wxSizerFlags(1).Expand());

    auto* content = new wxBoxSizer(wxHORIZONTAL);
    content->Add(left, wxSizerFlags(1).Expand());
    content->Add(middle, wxSizerFlags().Expand().Border(wxLEFT | wxRIGHT, gap));
    content->Add(right, wxSizerFlags(1).Expand());

    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(content, wxSizerFlags(1).Expand().Border(wxALL, FromDIP(10)));
    top->Add(new wxStaticLine(this, 1002), wxSizerFlags().Expand().Border(wxLEFT | wxRIGHT, FromDIP(10)));
    top->Add(new wxButton(this, wxID_CANCEL, "Close"), wxSizerFlags().Right().Border(wxALL, FromDIP(10)));
    // The fitted size becomes the minimum, so the dialog can grow but never shrinks below the
    // lists' starting 200 x 220 DIP.
    SetSizerAndFit(top);
    SetMinSize(GetSize());

    // Each binding names the side to refill and the side to focus. ">" refills the pool but
    // focuses the project list, where its icons were selected. "X" and "Import..." refill and
    // focus their own side.
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { onButton(kProject, &IconMgrModel_C::AddToProject, kPool); },
         idAddToProject);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { onButton(kPool, &IconMgrModel_C::CopyToPool, kProject); },
         idCopyToPool);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { onButton(kProject, &IconMgrModel_C::DeleteProjectIcons, kProject); },
         idDeleteProject);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { onButton(kPool, &IconMgrModel_C::DeletePoolIcons, kPool); },
         idDeletePool);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { onButton(kPool, &IconMgrModel_C::Import, kPool); }, idImport);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Finish(wxID_CANCEL); }, wxID_CANCEL);
    for (wxListCtrl* list : lists_) {
        // Any selection change pushes both lists' selections into the model and re-enables the
        // buttons. Skip keeps the list's own handling.
        list->Bind(wxEVT_LIST_ITEM_SELECTED, [this](wxListEvent& e) { UpdateButtons(), e.Skip(); });
        list->Bind(wxEVT_LIST_ITEM_DESELECTED, [this](wxListEvent& e) { UpdateButtons(), e.Skip(); });
        list->Bind(wxEVT_LIST_END_LABEL_EDIT, &CIconMgrDlg::onEndLabelEdit, this);
    }

    // The shown map's POI tip would stay over the dialog.
    if (DocMapView_V* view = doc.GetActiveMapWnd()) view->HidePOIInfoTip();
    // The busy cursor covers both image-list rebuilds and refills, and it ends when the
    // constructor returns.
    wxBusyCursor wait;
    FillLists();
}

int CIconMgrDlg::ShowModal() {
    // The flag is cleared before the import, so a second ShowModal shows the dialog directly. When
    // the file choice is cancelled, the dialog never appears and the caller gets wxID_CANCEL.
    if (importFirst_) {
        importFirst_ = false;
        if (!RunImportFirst()) return wxID_CANCEL;
    }
    return wxResizableDialog_C::ShowModal();
}

bool CIconMgrDlg::RunImportFirst() {
    importFirst_ = false;
    // An import only changes the pool, so only the pool side is refilled.
    if (!model_.Import()) return false;
    fillSide(kPool);
    UpdateButtons();
    return true;
}

void CIconMgrDlg::FillLists() {
    model_.Fill();
    fillSide(kPool);
    fillSide(kProject);
    // This runs last, after the rows are rebuilt, so the model receives the lists' fresh, empty
    // selections.
    UpdateButtons();
}

void CIconMgrDlg::fillSide(side_E side) {
    wxListCtrl* list = lists_[side];
    IconImageList_C& images = *images_[side];
    // The pictures may have changed on disk or in the pool since the last fill.
    images.Rebuild();
    list->DeleteAllItems();
    const std::vector<vuWString_C>& names = model_.Icons(side);
    // Row i of the list is Icons(side)[i]. The selection rows sent to the model depend on this
    // order.
    for (size_t i = 0; i < names.size(); ++i)
        list->InsertItem(long(i), vuToWxString(names[i].Str()), images.GetIndex(names[i].Str()));
    list->SetColumnWidth(0, list->GetClientSize().GetWidth());
}

void CIconMgrDlg::UpdateButtons() {
    // The Can* rules look only at the model's selected rows, so the selections must be read in
    // first.
    for (side_E side : {kProject, kPool}) model_.SetSelection(side, selectedRows(lists_[side]));
    FindWindow(idDeleteProject)->Enable(model_.CanDeleteProjectIcons());
    FindWindow(idCopyToPool)->Enable(model_.CanCopyToPool());
    FindWindow(idDeletePool)->Enable(model_.CanDeletePoolIcons());
    FindWindow(idAddToProject)->Enable(model_.CanAddToProject());
}

void CIconMgrDlg::onButton(side_E refill, bool (IconMgrModel_C::*command)(), side_E focus) {
    // The command must see the lists' current selection even if no selection event has arrived
    // since it changed.
    UpdateButtons();
    bool changed;
    {
        wxBusyCursor wait;
        changed = (model_.*command)();
    }
    // No change means nothing to show: the command was not allowed, its question was answered No,
    // the file choice was cancelled, or every delete failed.
    if (!changed) return;
    fillSide(refill);
    UpdateButtons();
    lists_[focus]->SetFocus();
}

// Any object other than the pool list counts as the project list.
side_E CIconMgrDlg::sideOf(const wxObject* list) const { return list == lists_[kPool] ? kPool : kProject; }

void CIconMgrDlg::onEndLabelEdit(wxListEvent& event) {
    if (event.IsEditCancelled()) return;
    auto* list = static_cast<wxListCtrl*>(event.GetEventObject());
    const side_E side = sideOf(list);
    const long row = event.GetIndex();
    // The row may no longer exist if the list changed during the edit.
    if (row < 0 || row >= list->GetItemCount()) return;
    const std::u16string oldName = vuFromWxString(list->GetItemText(row));
    const std::u16string newName = vuFromWxString(event.GetLabel());
    // A refused, taken, failed or empty name vetoes the typed label and reopens the editor on the
    // same row.
    if (model_.Rename(side, oldName, newName) == IconMgrModel_C::renameEditAgain) {
        event.Veto();
        editLabelAgain(list, row);
        return;
    }
    // An unchanged name is let through as typed, with no refill.
    if (oldName == newName) return;
    // The list is filled again from the pool (its order may change) once the edit has ended.
    event.Veto();
    CallAfter([this, side] {
        fillSide(side);
        UpdateButtons();
    });
}

void CIconMgrDlg::editLabelAgain(wxListCtrl* list, long row) {
    CallAfter([list, row] {
        // The row is checked again when the call runs, since a refill in between may have left
        // fewer rows.
        if (row < list->GetItemCount()) list->EditLabel(row);
    });
}
