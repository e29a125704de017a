// The Object List pane: the search edit above the virtual list of the objects that the bound
// map view shows (CObjListWnd). Typing refills the list; moving the selection selects the object
// on the map. The program's logic reaches it through PoiListPane_V.
#pragma once

#include <functional>
#include <string>

#include <wx/panel.h>

#include "app/desktop/logic/DocPanes.h"
#include "app/desktop/panes/poilist/CObjListWnd.h"
#include "app/desktop/panes/poilist/PoiListPane.h"

class wxTextCtrl;
class mainMapView_C;

class CSearchFilterDlg : public wxPanel, public PoiListPane_V {
public:
    CSearchFilterDlg(wxWindow* parent, const paneHost_S& host);
    // Saves the column layout, as the list goes.
    ~CSearchFilterDlg() override;

    // Binds the pane to the view and fills the list for the search text.
    void Fill(mainMapView_C* view, std::u16string_view text);
    // Fills again for the bound view with the edit's text.
    void Refill();
    // Empties the list (the project's contents are gone); the view stays bound.
    void Clear() override;
    // PoiListPane_V
    void RefillPOIList(AreaMapWnd_V* view) override;
    void OnMapViewActivated(DocMapView_V* view) override;
    void OnUpdate(int hint) override;
    std::u16string GetSearchFilterText() const;

    objListModel_C& Model() { return model_; }
    CObjListWnd* List() const { return list_; }
    wxTextCtrl* SearchEdit() const { return search_; }
    // Where a chosen row goes; the bound view's SelectObj when none is set.
    void SetSelectHandler(std::function<void(kwnRec_S*)> handler) { onSelect_ = std::move(handler); }

private:
    void onSearchText(wxCommandEvent& event);
    void onRowFocused(wxListEvent& event);

    paneHost_S host_;
    objListModel_C model_;
    wxTextCtrl* search_ = nullptr;
    CObjListWnd* list_ = nullptr;
    std::function<void(kwnRec_S*)> onSelect_;
    bool filling_ = false;
};
