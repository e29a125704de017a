#include "app/desktop/panes/properties/PropGridWnd.h"

#include <wx/dc.h>
#include <wx/propgrid/advprops.h>
#include <wx/propgrid/propgrid.h>
#include <wx/propgrid/editors.h>
#include <wx/propgrid/props.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>

#include "app/common/logic/poipage/POIFieldTypes.h"
#include "base/project/PrjDocument.h"
#include "base/settings/vuWxText.h"

namespace {

wxString wx(const std::u16string& s) { return vuToWxString(s); }

// A text row: the grid draws the first line of its text (propCellSummary); the editor gets all.
// The first line of the row's value is made once per value set, not at every paint: a paint asks
// for it several times, and a copy of a megabyte each time is what froze the pane.
class summaryProperty_C : public wxStringProperty {
public:
    // The base's constructor sets the value before this class exists: the summary is made here.
    summaryProperty_C(const wxString& label, const wxString& key, const wxString& value)
        : wxStringProperty(label, key, value) {
        remember();
    }
    void OnSetValue() override {
        wxStringProperty::OnSetValue();
        remember();
    }

protected:
    wxString summaryOf(wxVariant& value) const {
        if (value.GetData() == summaryOf_ && summaryOf_) return summary_;
        return wx(propCellSummary(vuFromWxString(value.GetString())));
    }

private:
    void remember() {
        summary_ = wx(propCellSummary(vuFromWxString(m_value.GetString())));
        summaryOf_ = m_value.GetData();
    }
    wxString summary_;
    const wxVariantData* summaryOf_ = nullptr;
};

class textProperty_C : public summaryProperty_C {
public:
    using summaryProperty_C::summaryProperty_C;
    wxString ValueToString(wxVariant& value, int argFlags) const override {
        if (argFlags & wxPG_EDITABLE_VALUE) return wxStringProperty::ValueToString(value, argFlags);
        return summaryOf(value);
    }
};

// A row with a button (file, multi-line text, image, type). A file's path may also be typed in
// its box. The others are edited through their button only: their box is read-only and shows the
// first line, so nothing typed there is dropped and a megabyte of text never goes into it; what
// the box holds is never read back. A multi-line text row also opens its editor on a double click,
// Enter or a key typed, as its button does.
class buttonProperty_C : public summaryProperty_C {
public:
    enum box_E { boxTyped, boxReadOnly, boxOpensEditor };
    buttonProperty_C(const wxString& label, const wxString& key, const wxString& value, box_E box,
                     std::function<void()> press)
        : summaryProperty_C(label, key, value), box_(box), press_(std::move(press)) {}
    const wxPGEditor* DoGetEditorClass() const override;
    wxString ValueToString(wxVariant& value, int argFlags) const override {
        if (box_ == boxTyped && (argFlags & wxPG_EDITABLE_VALUE)) return wxStringProperty::ValueToString(value, argFlags);
        return summaryOf(value);
    }
    bool StringToValue(wxVariant& variant, const wxString& text, int argFlags) const override {
        return box_ == boxTyped && summaryProperty_C::StringToValue(variant, text, argFlags);
    }
    bool OnEvent(wxPropertyGrid* grid, wxWindow* editor, wxEvent& e) override {
        if (e.GetEventType() == wxEVT_BUTTON) {
            Press(grid);
            return false;
        }
        return summaryProperty_C::OnEvent(grid, editor, e);
    }
    // The button's work may rebuild the grid: it runs after the event that asked for it.
    void Press(wxPropertyGrid* grid) const { grid->CallAfter(press_); }
    box_E Box() const { return box_; }

private:
    box_E box_;
    std::function<void()> press_;
};

class buttonOnlyEditor_C : public wxPGTextCtrlAndButtonEditor {
public:
    wxString GetName() const override { return "RavletButtonOnly"; }
    wxPGWindowList CreateControls(wxPropertyGrid* grid, wxPGProperty* property, const wxPoint& pos,
                                  const wxSize& size) const override {
        wxPGWindowList made = wxPGTextCtrlAndButtonEditor::CreateControls(grid, property, pos, size);
        auto* box = dynamic_cast<wxTextCtrl*>(made.GetPrimary());
        auto* row = dynamic_cast<buttonProperty_C*>(property);
        if (!box || !row || row->Box() == buttonProperty_C::boxTyped) return made;
        box->SetEditable(false);
        if (row->Box() != buttonProperty_C::boxOpensEditor) return made;
        box->Bind(wxEVT_LEFT_DCLICK, [grid, row](wxMouseEvent&) { row->Press(grid); });
        // A read-only box gets no character events from the toolkit's input method: keys are
        // seen as they go down.
        box->Bind(wxEVT_KEY_DOWN, [grid, row](wxKeyEvent& e) {
            const int key = e.GetKeyCode();
            const bool typed = (e.GetUnicodeKey() >= 32 && (e.GetModifiers() & ~wxMOD_SHIFT) == 0) ||
                               key == WXK_RETURN || key == WXK_NUMPAD_ENTER;
            if (typed) row->Press(grid);
            else e.Skip();
        });
        return made;
    }
};

const wxPGEditor* buttonProperty_C::DoGetEditorClass() const {
    static wxPGEditor* const editor = wxPropertyGrid::RegisterEditorClass(new buttonOnlyEditor_C());
    return editor;
}

// The check box with its word ("Yes", "No") after it; the box alone says too little.
class checkboxEditor_C : public wxPGCheckBoxEditor {
public:
    wxString GetName() const override { return "RavletCheckBox"; }
    void DrawValue(wxDC& dc, const wxRect& rect, wxPGProperty* property, const wxString& text) const override {
        wxPGCheckBoxEditor::DrawValue(dc, rect, property, text);
        const int boxPx = rect.height;
        dc.DrawText(property->GetValueAsString(), rect.x + boxPx + 4,
                    rect.y + (rect.height - dc.GetCharHeight()) / 2);
    }
};

class checkboxProperty_C : public wxBoolProperty {
public:
    checkboxProperty_C(const wxString& label, const wxString& key, bool checked, wxString yes, wxString no)
        : wxBoolProperty(label, key, checked), yes_(std::move(yes)), no_(std::move(no)) {
        SetAttribute(wxPG_BOOL_USE_CHECKBOX, true);
    }
    const wxPGEditor* DoGetEditorClass() const override {
        static wxPGEditor* const editor = wxPropertyGrid::RegisterEditorClass(new checkboxEditor_C());
        return editor;
    }
    wxString ValueToString(wxVariant& value, int) const override { return value.GetBool() ? yes_ : no_; }

private:
    wxString yes_, no_;
};

// The grid wants every property's name unique; labels repeat (a field of a type and one of its
// parent may share a name, a category may be named like a field), so rows are keyed by their
// store number.
wxString keyOf(int item) { return wxString::Format("item%d", item); }

}  // namespace

propGridWnd_C::propGridWnd_C(wxWindow* parent, propPane_C& pane, propEnv_V& env, pictures_F pictures,
                           toolPictures_F toolPictures)
    : wxPanel(parent, wxID_ANY), pane_(pane), env_(env), pictures_(std::move(pictures)) {
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    tools_ = new wxToolBar(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTB_HORIZONTAL | wxTB_FLAT);
    for (const propToolCommand_S& c : propToolCommands()) {
        if (c.id == 0) {
            tools_->AddSeparator();
            continue;
        }
        wxBitmap bmp = toolPictures ? toolPictures(c.picture) : wxBitmap();
        if (!bmp.IsOk()) bmp = wxBitmap(16, 16);
        tools_->AddTool(c.id, wx(c.text), bmp, wx(c.text));
    }
    tools_->Realize();
    sizer->Add(tools_, wxSizerFlags().Expand());
    grid_ = new wxPropertyGrid(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                               wxPG_SPLITTER_AUTO_CENTER | wxPG_BOLD_MODIFIED | wxPG_DEFAULT_STYLE);
    grid_->SetExtraStyle(wxPG_EX_HELP_AS_TOOLTIPS);
    sizer->Add(grid_, wxSizerFlags(1).Expand());
    SetSizer(sizer);
    SetMinSize(FromDIP(wxSize(160, 120)));

    grid_->Bind(wxEVT_PG_CHANGING, &propGridWnd_C::onChanging, this);
    grid_->Bind(wxEVT_PG_CHANGED, &propGridWnd_C::onChanged, this);
    grid_->Bind(wxEVT_PG_SELECTED, &propGridWnd_C::onSelected, this);
    tools_->Bind(wxEVT_TOOL, [this](wxCommandEvent& e) { pane_.DoCommand(e.GetId(), FocusedItem()); });
    tools_->Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& e) {
        if (propPane_C::IsFieldCommand(e.GetId())) e.Enable(pane_.IsCommandEnabled(e.GetId(), FocusedItem()));
    });

    pane_.onBeforeLoad = [this] {
        // An edit still open belongs to the rows about to go.
        if (grid_ && grid_->IsEditorFocused()) grid_->CommitChangesFromEditor();
    };
    pane_.onLoad = [this] { Rebuild(); };
    Rebuild();
}

propGridWnd_C::~propGridWnd_C() {
    pane_.onBeforeLoad = nullptr;
    pane_.onLoad = nullptr;
}

int propGridWnd_C::itemOf(const wxPGProperty* p) {
    return p ? static_cast<int>(reinterpret_cast<intptr_t>(p->GetClientData())) : 0;
}

wxPGProperty* propGridWnd_C::PropertyOf(int item) const {
    for (wxPropertyGridIterator it = grid_->GetIterator(wxPG_ITERATE_ALL); !it.AtEnd(); ++it) {
        if (itemOf(*it) == item) return *it;
    }
    return nullptr;
}

int propGridWnd_C::FocusedItem() const { return itemOf(grid_->GetSelection()); }

wxPGProperty* propGridWnd_C::makeProperty(int item, const propValue_V& v) {
    const wxString name = wx(v.Name());
    const wxString key = keyOf(item);
    wxPGProperty* p = nullptr;
    switch (v.Cell()) {
        case cellCheckbox:
            // The words of a stored checked and unchecked box.
            p = new checkboxProperty_C(name, key, v.Checked(), wx(std::u16string(poiCheckboxWord(poiCheckedText(true)))),
                                       wx(std::u16string(poiCheckboxWord(poiCheckedText(false)))));
            break;
        case cellChoice: {
            wxPGChoices choices = choicesOf(v);
            p = new wxEnumProperty(name, key, choices, std::max(0, v.Choice()));
            break;
        }
        case cellMultiLine:
        case cellFile:
        case cellImage:
        case cellPoiType:
            p = new buttonProperty_C(name, key, wx(v.Text()),
                                     v.Cell() == cellFile        ? buttonProperty_C::boxTyped
                                     : v.Cell() == cellMultiLine ? buttonProperty_C::boxOpensEditor
                                                                 : buttonProperty_C::boxReadOnly,
                                     [this, item] { PressButton(item); });
            break;
        default: p = new textProperty_C(name, key, wx(v.Text())); break;
    }
    p->SetClientData(reinterpret_cast<void*>(static_cast<intptr_t>(item)));
    p->SetHelpString(wx(v.Help()));
    return p;
}

// The row's choices with their pictures, where the program has them.
wxPGChoices propGridWnd_C::choicesOf(const propValue_V& v) const {
    wxPGChoices choices;
    int i = 0;
    for (const propChoice_S& c : v.Choices()) {
        wxPGChoiceEntry& entry = choices.Add(wx(c.label), i++);
        if (pictures_ && (!c.picture.empty() || c.isIcon)) {
            const wxBitmap bmp = pictures_(c.picture);
            if (bmp.IsOk()) entry.SetBitmap(bmp);
        }
    }
    return choices;
}

// Shows what the row says now (after a commit, or a refused input).
void propGridWnd_C::showRow(wxPGProperty* p, const propValue_V& v) {
    if (!p) return;
    switch (v.Cell()) {
        case cellCheckbox: p->SetValue(v.Checked()); break;
        case cellChoice: {
            // The choices may have changed (the Icon row puts the type's icon first).
            wxPGChoices choices = choicesOf(v);
            p->SetChoices(choices);
            p->SetValue(static_cast<long>(std::max(0, v.Choice())));
            break;
        }
        default: p->SetValue(wx(v.Text())); break;
    }
    if (v.Cell() == cellPoiType && pictures_) {
        const wxBitmap bmp = pictures_(v.Picture());
        p->SetValueImage(bmp.IsOk() ? const_cast<wxBitmap&>(bmp) : wxNullBitmap);
    }
    grid_->RefreshProperty(p);
}

void propGridWnd_C::Rebuild() {
    ++builds_;
    rebuilding_ = true;
    // The help of a row that goes must not stay on screen over the new page.
    grid_->UnsetToolTip();
    grid_->Freeze();
    grid_->Clear();
    const propStore_C& store = pane_.Shown();
    std::vector<wxPGProperty*> made(static_cast<size_t>(store.Count()) + 1, nullptr);
    for (int id = 1; id <= store.Count(); ++id) {
        const propItem_S* it = store.Item(id);
        wxPGProperty* p = nullptr;
        if (it->isCategory) {
            p = new wxPropertyCategory(wx(it->name), keyOf(id));
            p->SetClientData(reinterpret_cast<void*>(static_cast<intptr_t>(id)));
            p->SetHelpString(wx(it->help));
        } else {
            p = makeProperty(id, *it->value);
        }
        wxPGProperty* parent = it->parent ? made[static_cast<size_t>(it->parent)] : nullptr;
        made[static_cast<size_t>(id)] = parent ? grid_->AppendIn(parent, p) : grid_->Append(p);
        if (!it->isCategory) {
            if (it->value->IsReadOnly()) {
                // Read-only rows (a type's inherited fields, among others) are drawn greyed.
                grid_->SetPropertyReadOnly(p, true);
                grid_->SetPropertyTextColour(p, grid_->GetCellDisabledTextColour());
            }
            if (it->value->Cell() == cellPoiType) showRow(p, *it->value);
        }
    }
    grid_->Thaw();
    rebuilding_ = false;
}

propInput_S propGridWnd_C::inputOf(const wxPGProperty* p, const wxVariant& value) const {
    propInput_S in;
    const propItem_S* it = pane_.Shown().Item(itemOf(p));
    if (!it || !it->value) return in;
    switch (it->value->Cell()) {
        case cellCheckbox: in.checked = value.GetBool(); break;
        case cellChoice: in.choice = static_cast<int>(value.GetLong()); break;
        default: in.text = vuFromWxString(value.GetString()); break;
    }
    return in;
}

void propGridWnd_C::onChanging(wxPropertyGridEvent& e) {
    const propItem_S* it = pane_.Shown().Item(itemOf(e.GetProperty()));
    if (!it || !it->value) return;
    const std::u16string why = it->value->Check(inputOf(e.GetProperty(), e.GetValue()));
    if (why.empty()) return;
    e.Veto();
    e.SetValidationFailureBehavior(0);
    if (PrjPrompts_V* prompts = env_.GetPrompts()) prompts->ShowMessage(why);
}

void propGridWnd_C::onChanged(wxPropertyGridEvent& e) {
    wxPGProperty* p = e.GetProperty();
    const int item = itemOf(p);
    std::u16string why;
    const propAfter_E what = pane_.Commit(item, inputOf(p, p->GetValue()), env_, &why);
    if (!why.empty()) {
        if (PrjPrompts_V* prompts = env_.GetPrompts()) prompts->ShowMessage(why);
    }
    after(what, p);
}

void propGridWnd_C::after(propAfter_E what, wxPGProperty* p) {
    if (what == afterRefill) {
        // Deleting the property being processed inside the grid's event is unsafe.
        CallAfter([this] { pane_.FlushPending(); });
        return;
    }
    const propItem_S* it = pane_.Shown().Item(itemOf(p));
    if (it && it->value) showRow(p, *it->value);
}

void propGridWnd_C::PressButton(int item) {
    const propAfter_E what = pane_.PressButton(item, env_);
    if (what == afterRefill) {
        pane_.FlushPending();
        return;
    }
    after(what, PropertyOf(item));
}

void propGridWnd_C::onSelected(wxPropertyGridEvent&) {
    // The grid shows a row's help while the pointer rests on it; once the row is chosen its help
    // would cover the rows below it, the next one the user edits among them.
    grid_->UnsetToolTip();
    UpdateWindowUI(wxUPDATE_UI_RECURSE);
}
