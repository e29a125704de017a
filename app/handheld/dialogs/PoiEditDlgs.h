// The handheld's POI editors over their models (HhPoiEditModels.h), each modal with OK and
// Cancel icon buttons at the bottom left: Add POI (a new POI, or a new name and type for one,
// with the type tree that fills on a 50 ms timer), the field editor by field type, and the
// note. OK writes; Cancel never does.
#pragma once

#include <array>
#include <optional>
#include <vector>

#include <wx/timer.h>
#include <wx/treectrl.h>

#include "app/handheld/wxbase/CHhDialog.h"
#include "app/handheld/ui/HhPoiEditModels.h"

class CColorRadio;
class PrjPrompts_V;
class CIconButton;
class wxStaticText;
class wxTextCtrl;

class CAddPOIDlg : public CHhDialog {
public:
    enum { idName = 1008, idTree = 1026 };

    // A new POI of the open project on map at a pixel (longitude/latitude zero on an
    // uncalibrated map). prompts: where a refused write is told (not owned; may be null).
    CAddPOIDlg(wxWindow* parent, kwnDB_S* db, kwnMapRec_S* map, kwnPixel_S pixel, kwnLonLat_S lonLat,
               PrjPrompts_V* prompts);
    // A new name and type for poi.
    CAddPOIDlg(wxWindow* parent, kwnPoiRec_S* poi, PrjPrompts_V* prompts);
    ~CAddPOIDlg() override;

    HhAddPoiModel_C& Model() { return *model_; }
    wxTextCtrl* NameEdit() const { return name_; }
    wxTreeCtrl* TypeTree() const { return treeCtrl_; }
    bool IsFilling() const { return tree_.IsFilling(); }
    // The tree item of a model item.
    wxTreeItemId ItemOf(int item) const { return ids_.at(static_cast<size_t>(item)); }

private:
    void init();
    void addNewItems();
    void onTimer();
    void onOk();
    void layout();

    std::optional<HhAddPoiModel_C> model_;
    PrjPrompts_V* prompts_;
    HhTypeTreeModel_C tree_;
    wxTextCtrl* name_ = nullptr;
    wxTreeCtrl* treeCtrl_ = nullptr;
    CIconButton* ok_ = nullptr;
    CIconButton* cancel_ = nullptr;
    wxTimer timer_;
    std::vector<wxTreeItemId> ids_;  // tree item of each model item
};

class CInputFieldDlg : public CHhDialog {
public:
    enum { idSingle = 1008, idMulti = 1015, idRating5 = 1021, idRating1 = 1025 };

    // prompts: where a refused value is told (not owned; may be null).
    CInputFieldDlg(wxWindow* parent, kwnPoiRec_S* poi, kwnFieldDefRec_S* field, PrjPrompts_V* prompts);

    // True after OK wrote the value.
    bool IsChanged() const { return model_.IsChanged(); }
    HhFieldEditModel_C& Model() { return model_; }
    wxTextCtrl* SingleLine() const { return single_; }
    // The choice of a level 1 to 5.
    CColorRadio* RatingButton(int level) const { return radios_.at(static_cast<size_t>(5 - level)); }
    wxStaticText* Title() const { return title_; }

private:
    void onOk();
    void onRating(int level);
    void showRating();
    void layout();

    HhFieldEditModel_C model_;
    PrjPrompts_V* prompts_;
    wxStaticText* title_ = nullptr;
    wxTextCtrl* single_ = nullptr;
    wxTextCtrl* multi_ = nullptr;
    std::array<CColorRadio*, 5> radios_{};  // level 5 first
    // Hidden, in the same group: chosen when no level is (a toolkit group always has one).
    CColorRadio* noRating_ = nullptr;
    CIconButton* ok_ = nullptr;
    CIconButton* cancel_ = nullptr;
};

class CAddNoteDialog : public CHhDialog {
public:
    enum { idEdit = 1014 };

    // prompts: where a refused note is told (not owned; may be null).
    CAddNoteDialog(wxWindow* parent, kwnPoiRec_S* poi, PrjPrompts_V* prompts);

    HhNoteModel_C& Model() { return model_; }
    wxTextCtrl* Edit() const { return edit_; }
    wxStaticText* Title() const { return title_; }

private:
    void onOk();
    void layout();

    HhNoteModel_C model_;
    PrjPrompts_V* prompts_;
    wxStaticText* title_ = nullptr;
    wxTextCtrl* edit_ = nullptr;
    CIconButton* ok_ = nullptr;
    CIconButton* cancel_ = nullptr;
};
