// The Object List pane: the search edit above the virtual list of the objects that the shown
// map view shows (CObjListWnd). Typing refills the list; a row chosen selects the object on the
// map (through the document), and the highlighted row follows the document's selection. The
// program's logic reaches it through PoiListPane_V.
#pragma once

#include <functional>
#include <string>

#include <wx/panel.h>

#include "app/desktop/logic/DocPanes.h"
#include "app/desktop/panes/poilist/CObjListWnd.h"
#include "app/desktop/panes/poilist/PoiListPane.h"

class wxTextCtrl;

class CSearchFilterDlg : public wxPanel, public PoiListPane_V {
public:
    CSearchFilterDlg(wxWindow* parent, const paneHost_S& host);
    // Saves the column layout, as the list goes.
    ~CSearchFilterDlg() override;

    // Fills the list for the document's shown view with the edit's text.
    void Refill();
    // Empties the list (the project's contents are gone).
    void Clear() override;
    // PoiListPane_V
    void RefillPOIList() override { Refill(); }
    void OnMapViewActivated(DocMapView_V* view) override;
    void OnUpdate(int what) override;
    std::u16string GetSearchFilterText() const;

    objListModel_C& Model() { return model_; }
    CObjListWnd* List() const { return list_; }
    wxTextCtrl* SearchEdit() const { return search_; }
    // How often the list was filled (tests).
    size_t FillCount() const { return fills_; }
    // The view the list shows, asked for at each fill and choice; the document's shown view
    // when none is set (a pane without a document: tests).
    using viewSource_F = std::function<DocMapView_V*()>;
    void SetViewSource(viewSource_F source) { viewSource_ = std::move(source); }

private:
    void onSearchText(wxCommandEvent& event);
    void onRowSelected(wxListEvent& event);
    // The row of the document's selection highlighted (none: no row).
    void showSelection();
    DocMapView_V* shownView() const;

    paneHost_S host_;
    objListModel_C model_;
    wxTextCtrl* search_ = nullptr;
    CObjListWnd* list_ = nullptr;
    viewSource_F viewSource_;
    bool filling_ = false;
    size_t fills_ = 0;
};
