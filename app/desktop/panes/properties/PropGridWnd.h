// The Properties pane: a wxPropertyGrid that shows the shown store of a propPane_C, with the
// grid's four field commands on a toolbar above it. Every decision is the rows' and the pane
// model's; the window turns rows into grid properties and the user's actions back into
// commits:
//   - wxEVT_PG_CHANGING asks the row's Check and vetoes a refused input (the message is shown);
//   - wxEVT_PG_CHANGED commits; the row then shows what is stored, and a refill the commit
//     caused runs after the grid's event has returned;
//   - an edit still open in the grid is committed before the grid is emptied.
#pragma once

#include <functional>
#include <string>

#include <wx/bitmap.h>
#include <wx/panel.h>
#include <wx/propgrid/property.h>

#include "app/desktop/panes/properties/PropStore.h"

class wxPGProperty;
class wxPropertyGrid;
class wxPropertyGridEvent;
class wxToolBar;

class propGridWnd_C : public wxPanel {
public:
    // The picture of a choice or a type (an icon name or a rating picture's file name).
    using pictures_F = std::function<wxBitmap(const std::u16string& name)>;
    // The toolbar buttons' pictures by file name ("add_field-16.png").
    using toolPictures_F = std::function<wxBitmap(const char* fileName)>;

    propGridWnd_C(wxWindow* parent, propPane_C& pane, propEnv_V& env, pictures_F pictures = {},
                 toolPictures_F toolPictures = {});
    ~propGridWnd_C() override;

    wxPropertyGrid* Grid() const { return grid_; }
    wxToolBar* ToolBar() const { return tools_; }
    // The grid's property of a store item; none when it is not shown.
    wxPGProperty* PropertyOf(int item) const;
    // The store item of the grid's selected property; 0 when none.
    int FocusedItem() const;
    // Presses the button of a row (what its "..." does).
    void PressButton(int item);
    // Builds the grid from the shown store.
    void Rebuild();
    // How often the grid was built (tests).
    size_t BuildCount() const { return builds_; }

private:
    wxPGProperty* makeProperty(int item, const propValue_V& v);
    void showRow(wxPGProperty* p, const propValue_V& v);
    wxPGChoices choicesOf(const propValue_V& v) const;
    void onChanging(wxPropertyGridEvent& e);
    void onChanged(wxPropertyGridEvent& e);
    void onSelected(wxPropertyGridEvent& e);
    void after(propAfter_E what, wxPGProperty* p);
    static int itemOf(const wxPGProperty* p);
    propInput_S inputOf(const wxPGProperty* p, const wxVariant& value) const;

    propPane_C& pane_;
    propEnv_V& env_;
    pictures_F pictures_;
    wxPropertyGrid* grid_ = nullptr;
    wxToolBar* tools_ = nullptr;
    bool rebuilding_ = false;
    size_t builds_ = 0;
};
