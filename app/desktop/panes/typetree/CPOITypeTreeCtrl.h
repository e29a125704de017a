// The POI type tree's control over typeTreeModel_C: the POI Type pane's tree, and the type
// chooser of Add POI and Change POI Type. It mirrors the model's nodes and hands selection,
// focus and label edits back. A library of its own, so the dialogs use it without the pane.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_set>
#include <vector>

#include <wx/treectrl.h>

#include "app/common/wxgui/wxLabelTree.h"
#include "app/desktop/panes/typetree/TypeTreeModel.h"

class wxImageList;

class CPOITypeTreeCtrl : public wxLabelTree_C {
public:
    // icons: a type's picture index by its icon name; none: text only.
    using iconIndex_F = std::function<int(const std::u16string& iconName)>;

    CPOITypeTreeCtrl(wxWindow* parent, typeTreeModel_C& model, bool labelEditing, wxImageList* images = nullptr,
                     iconIndex_F icons = {});
    ~CPOITypeTreeCtrl() override;

    typeTreeModel_C& Model() { return model_; }
    wxTreeItemId ItemOf(int node) const;
    int NodeOf(const wxTreeItemId& item) const;
    // Builds the items from the model's nodes and selects the model's selection.
    void Rebuild();
    // Every item's picture looked up again (the project's icons changed); the items, their
    // expansion and the selection stay.
    void RefreshIcons();
    // Starts editing the selected item's label.
    void EditSelectedLabel();
    // The focus shows the selected type's page (the Add POI dialog adds its own step).
    std::function<void()> onFocus;
    // After the user selected another type (its page is shown).
    std::function<void()> onSelected;

private:
    void onSelChanged(wxTreeEvent& e);
    void onBeginLabel(wxTreeEvent& e);
    void onEndLabel(wxTreeEvent& e);
    void onSetFocus(wxFocusEvent& e);
    void addItems(const wxTreeItemId& parent, int node);
    int imageOf(int node) const;

    typeTreeModel_C& model_;
    iconIndex_F icons_;
    std::unordered_set<int32_t> openTypes() const;
    std::vector<wxTreeItemId> items_;
    bool rebuilding_ = false;
};
