// The rows of the Properties pane without their window. A row (propValue_V) knows its name, its
// help text, the kind of cell that shows it, what the cell shows, whether a typed text is
// acceptable, and how to store what the user did; the pane's grid only shows what a row says
// and hands the user's action back to it.
//
// A commit follows one pattern everywhere: compare what the user left in the cell with what is
// stored, store a change through the object interface, then mark the document modified and
// refresh the views that show the object (propEnv_V). A failed store call changes nothing more
// and its text reaches the user through the prompts.
#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/desktop/logic/DocProject.h"

struct kwnRec_S;
struct kwnTypeRec_S;
struct kwnValueRec_S;

// How a row is shown and edited.
enum propCell_E : int {
    cellText,       // one line of text
    cellMultiLine,  // text with line ends, edited in the Simple Text Editor (the button)
    cellCheckbox,   // a check box labelled Yes / No
    cellChoice,     // a drop-down list of choices, each with an optional picture
    cellDate,       // text checked as a date
    cellTime,       // text checked as a time
    cellFile,       // a path; the button chooses a file
    cellImage,      // a stored picture name; the button opens Attach Image
    cellPoiType,    // a POI type with its icon; the button opens Change POI Type
    cellInteger,    // a whole number
};

struct propChoice_S {
    std::u16string label;
    std::u16string picture;  // a rating picture's file name or an icon name; empty: none
    int data = 0;            // the choice's code (field types)
    bool isIcon = false;     // picture is an icon name: an empty one is the default icon's
};

// What the user left in the cell: the text (text-like cells), the box (check box) or the item
// chosen (drop-down list, 0 first).
struct propInput_S {
    std::u16string text;
    bool checked = false;
    int choice = -1;
};

// What the pane does after a commit or a button. A refill is never done inside the grid's own
// change event: the row being processed is one of those it deletes.
enum propAfter_E : int {
    afterNothing = 0,  // the cell already shows the stored value
    afterShow = 1,     // the row shows its stored value again (a refused or adjusted input)
    afterRefill = 2,   // the whole pane is filled again
};

// What the rows need of the program around the pane besides the open project (its document,
// prompts and workspace manager: DocProject_V). Every hook does nothing by default.
class propEnv_V : public DocProject_V {
public:
    // The names of the project's icons, in the pool's order.
    virtual std::vector<std::u16string> GetProjectIconNames() { return {}; }

    // The shown map view's POI tip is hidden (before a dialog opens over it).
    virtual void HidePOIInfoTip() {}
    // The pane shows the shown view's selected object again (its page changed shape).
    virtual void ShowSelObjProperties() {}

    // The dialogs the cells' buttons open; each returns true on OK.
    // Change POI Type: type in, the chosen type out.
    virtual bool RunChangePoiTypeDialog(kwnTypeRec_S*& /*type*/) { return false; }
    // Attach Image: stores the picture and caption of the value itself on OK.
    virtual bool RunAttachImageDialog(kwnValueRec_S* /*value*/) { return false; }
    // Simple Text Editor: text in, the edited text out.
    virtual bool RunSimpleTextEditor(std::u16string& /*text*/) { return false; }
};

class propValue_V {
public:
    propValue_V(std::u16string name, std::u16string help, propCell_E cell, bool readOnly = false)
        : name_(std::move(name)), help_(std::move(help)), cell_(cell), readOnly_(readOnly) {}
    virtual ~propValue_V() = default;
    propValue_V(const propValue_V&) = delete;
    propValue_V& operator=(const propValue_V&) = delete;

    const std::u16string& Name() const { return name_; }
    const std::u16string& Help() const { return help_; }
    propCell_E Cell() const { return cell_; }
    // Shown greyed; the cell cannot be edited and its button does nothing.
    bool IsReadOnly() const { return readOnly_; }

    // What the cell shows, read from the store each time.
    virtual std::u16string Text() const { return {}; }
    virtual bool Checked() const { return false; }
    virtual std::span<const propChoice_S> Choices() const { return {}; }
    virtual int Choice() const { return -1; }
    // The icon name drawn before the text (cellPoiType); empty: none.
    virtual std::u16string Picture() const { return {}; }
    // Empty when the input may be stored; else the message that refuses it (the cell keeps
    // its old value).
    virtual std::u16string Check(const propInput_S& /*input*/) const { return {}; }
    // Stores the input (Check passed).
    virtual propAfter_E Apply(const propInput_S& /*input*/, propEnv_V& /*env*/) { return afterNothing; }
    // The cell's button (Text, File, Image, Type); none for the others.
    virtual bool HasButton() const { return false; }
    virtual propAfter_E OnButton(propEnv_V& /*env*/) { return afterNothing; }

private:
    std::u16string name_;
    std::u16string help_;
    propCell_E cell_;
    bool readOnly_;
};

// What a cell shows of a text: its first line, cut at propCellChars characters, with "…" after
// it when anything was left out. A value of a megabyte would otherwise be laid out whole at every
// paint of the grid; the whole text is in the cell's editor.
inline constexpr size_t propCellChars = 256;
std::u16string propCellSummary(std::u16string_view text);

// The common tail of the commits (a field value, a POI property): the document is marked
// modified and announces the change once; the views, the POI List, the tip and the pages
// refresh from that notice.
void propRefreshAfterFieldEdit(propEnv_V& env);
void propRefreshAfterPOIEdit(propEnv_V& env);
// Stores text in a text column of a record (field points into rec) and writes the record; on
// failure the column keeps its old text and the database's reason is shown. False when it
// failed; true also when nothing changed.
bool propStoreText(propEnv_V& env, kwnRec_S* rec, const char16_t*& field, std::u16string_view text);
// Marks the document modified only.
void propMarkModified(propEnv_V& env);
// Shows the last failure of the record's database through the prompts, when there is one.
void propShowStoreError(propEnv_V& env, const kwnRec_S* rec, std::u16string_view fallback);
