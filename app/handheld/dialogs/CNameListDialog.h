// The POI search: a name edit, the POIs whose names contain it (NameListModel_C, refilled on
// every keystroke) and the buttons Cancel, Map, Note and Details. The list is virtual: it asks
// the model only for the rows it shows, so a keystroke costs the search and the sort.
#pragma once

#include <functional>

#include "app/handheld/wxbase/CHhDialog.h"
#include "app/handheld/ui/NameListModel.h"

class CIconButton;
class wxListCtrl;
class wxTextCtrl;

class CNameListDialog : public CHhDialog {
public:
    enum { idName = 1008, idList = 1028, idNote = 1011, idDetails = 1002 };
    // The note or page dialog over a POI, modal; the search stays open under it.
    using poiDialog_F = std::function<void(kwnPoiRec_S*)>;

    // prjDB: the open project's database, null when none.
    CNameListDialog(wxWindow* parent, kwnPrjDB_S* prjDB, poiDialog_F showNote, poiDialog_F showDetails);

    // The POI a button took; null after Cancel or when none was chosen.
    kwnPoiRec_S* GetChosen() const { return model_.GetChosen(); }
    const NameListModel_C& Model() const { return model_; }
    wxTextCtrl* NameEdit() const { return edit_; }
    wxListCtrl* List() const { return list_; }

private:
    void fillList();
    void showRows(int select);
    int selectedRow() const;
    void onMap();
    void onPoiDialog(const poiDialog_F& dialog);
    void layout();

    NameListModel_C model_;
    poiDialog_F showNote_, showDetails_;
    wxTextCtrl* edit_;
    wxListCtrl* list_;
    CIconButton* cancel_;
    CIconButton* map_;
    CIconButton* note_;
    CIconButton* details_;
};
