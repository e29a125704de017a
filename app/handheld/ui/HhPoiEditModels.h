// The handheld's POI editors without their windows: the type tree that fills in steps, Add POI
// (a new POI, or a new name and type for one), the field editor by field type and the note.
// Each writes only on OK (Apply) and never on Cancel; a write that fails changes nothing in
// memory, and its text (the store's) goes to the prompts while the dialog stays open.
//
// Rules kept here beyond the dialogs' plain steps:
//   1. Renaming a POI never changes its type: its own type is preselected, and the POI is
//      retyped only when another type is chosen.
//   2. A Rating or Price Rating stored as a word ("Good") shows as that level; it is replaced
//      only when the user picks a rating. A digit is written then.
//   3. A project without a root type cannot keep notes: the note editor says why and writes
//      nothing.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "base/projectdb/kwnGeometry.h"

class PrjPrompts_V;
struct kwnDB_S;
struct kwnFieldDefRec_S;
struct kwnMapRec_S;
struct kwnPoiRec_S;
struct kwnTypeRec_S;

// --- Type tree --------------------------------------------------------------------------------

// The tree of POI types, filled in steps so that a large tree never blocks the dialog: Fill
// adds the root types and their children; each FillStep adds the children of queued items, one
// level, until an item that had children; when nothing is left the remembered item is the
// selection. The item remembered: the preselected type's; without one, the type chosen last in
// this run, else the first root type.
class HhTypeTreeModel_C {
public:
    struct item_S {
        kwnTypeRec_S* type;
        int parent;  // index of the parent item; -1 for a root type
    };

    explicit HhTypeTreeModel_C(kwnDB_S* db) : db_(db) {}
    void Fill(kwnTypeRec_S* preselect);
    // False when nothing is left (the selection is known then).
    bool FillStep();
    bool IsFilling() const { return filling_; }
    // Items in insertion order: an item's parent always comes before it.
    const std::vector<item_S>& Items() const { return items_; }
    // The item to select once filled; -1 when the project has no type.
    int ItemToSelect() const { return remembered_; }
    // The type of an item (-1: none), which becomes the type chosen last in this run.
    kwnTypeRec_S* ChooseType(int item);
    // Forgets the type chosen last (a new run, in tests).
    static void ForgetLastChosen();

private:
    int addChildren(kwnTypeRec_S* parent, int parentItem, bool queue);

    kwnDB_S* db_;
    kwnTypeRec_S* preselect_ = nullptr;
    std::vector<item_S> items_;
    std::deque<int> queue_;        // items whose children are still to be added
    std::vector<int32_t> added_;   // type ids in the tree: a looping parent chain adds nothing twice
    int remembered_ = -1;
    bool filling_ = false;
};

// --- Add POI / rename and retype ------------------------------------------------------------------

class HhAddPoiModel_C {
public:
    // A new POI of the open project (db) on map at a pixel (and longitude/latitude, zero on an
    // uncalibrated map). Takes the next default name "Point%d".
    HhAddPoiModel_C(kwnDB_S* db, kwnMapRec_S* map, kwnPixel_S pixel, kwnLonLat_S lonLat);
    // A new name and type for poi.
    explicit HhAddPoiModel_C(kwnPoiRec_S* poi);

    const std::u16string& InitialName() const { return name_; }
    // The type the tree preselects: the POI's own for an edit (rule 1), none for a new POI.
    kwnTypeRec_S* Preselect() const;
    // OK with the name box and the tree's type. False keeps the dialog open: no type ("Please
    // select type.") or a failed write. An empty name becomes one blank.
    bool Apply(std::u16string_view name, kwnTypeRec_S* type, PrjPrompts_V* prompts);
    // The POI made or edited by Apply; none before.
    kwnPoiRec_S* Poi() const { return done_; }
    // The next default name's number (1 at program start; grows also when cancelled).
    static int& NameCounter();

private:
    kwnDB_S* db_;
    kwnPoiRec_S* edit_ = nullptr;
    kwnMapRec_S* map_ = nullptr;
    kwnPixel_S pixel_;
    kwnLonLat_S lonLat_;
    std::u16string name_;
    kwnPoiRec_S* done_ = nullptr;
};

// --- Field editor -----------------------------------------------------------------------------------

enum hhFieldEditor_E : int { hhEditSingleLine = 0, hhEditMultiLine = 1, hhEditRating = 2 };

class HhFieldEditModel_C {
public:
    HhFieldEditModel_C(kwnPoiRec_S* poi, kwnFieldDefRec_S* field);

    // Rating and Price Rating: the five choices; Text: several lines; every other code: one line.
    hhFieldEditor_E Editor() const { return editor_; }
    // The field's name and ":".
    std::u16string Title() const;
    // The value as the edit shows it (Text with plain line ends).
    std::u16string InitialText() const;
    // The rating shown: 1 to 5 (rule 2), -1 for none.
    int Rating() const { return rating_; }
    // The choices' words, level 5 first: "Excellent" ... "Poor" or "Very Expensive" ... "Very Cheap".
    std::array<std::u16string, 5> RatingLabels() const;
    // The user picked a level 1 to 5.
    void ChooseRating(int level);
    // OK with the edit's text (ignored by the rating editor). False keeps the dialog open after
    // a failed write.
    bool Apply(std::u16string_view text, PrjPrompts_V* prompts);
    // True once Apply wrote something.
    bool IsChanged() const { return changed_; }

private:
    kwnPoiRec_S* poi_;
    kwnFieldDefRec_S* field_;
    hhFieldEditor_E editor_ = hhEditSingleLine;
    int rating_ = -1;
    bool ratingChosen_ = false;
    bool changed_ = false;
};

// --- Note -------------------------------------------------------------------------------------------

// The note is the POI's value of the project's note field (POINoteField.h).
inline constexpr char16_t hhNoNoteTypeText[] =
    u"This project has no POI type, so it has no place for notes. Add a type in the desktop editor first.";

class HhNoteModel_C {
public:
    explicit HhNoteModel_C(kwnPoiRec_S* poi) : poi_(poi) {}

    // "Note for \"{name}\"", or "Note:" without a POI.
    std::u16string Title() const;
    std::u16string InitialText() const;
    // Empty when a note can be taken; else why not (rule 3).
    std::u16string WhyNoNote() const;
    // OK with the edit's text: the note field is made when missing; an unchanged text writes
    // nothing. False keeps the dialog open (no root type, a failed write).
    bool Apply(std::u16string_view text, PrjPrompts_V* prompts);
    // The project's note field; made on the first root type when missing and create is set.
    static kwnFieldDefRec_S* FindNoteField(kwnDB_S* db, bool create);

private:
    kwnPoiRec_S* poi_;
};
