// The steps the document's project operations (LomzoDoc.h) share: the state without a project,
// the project's name in the title, the places of the views kept across Save As and Rename, the
// map pictures a project lacks rebuilt from its tiles, and the error box of a failed operation.
// They work on the document's own state; the document is the only one to call them.
#pragma once

#include <cstdint>
#include <map>
#include <string_view>

#include "app/desktop/logic/DocMapView.h"
#include "base/workspace/PrjErr.h"

class CLomzoDoc;

// What the views of a project showed before they closed under its old name.
struct docViewPlaces_S {
    std::map<int32_t, DocViewPlace_S> places;  // by map id, of the views with a picture
    int32_t shownId = 0;                       // the map shown; 0: none
};

class docProjectSteps_C {
public:
    explicit docProjectSteps_C(CLomzoDoc& doc) : doc_(doc) {}
    docProjectSteps_C(const docProjectSteps_C&) = delete;
    docProjectSteps_C& operator=(const docProjectSteps_C&) = delete;

    // No project: the views and the panes emptied, the title "Untitled", no modified mark.
    void EnterNoProject();
    // Empties the views and the panes and forgets the selection.
    void DeleteContents();
    // The project's name as the document knows it; the title follows it.
    void SetPathName(std::u16string_view name);
    // Where each view with a picture looks, and the map shown.
    docViewPlaces_S ViewPlaces() const;
    // After Save As or Rename: the views open again under the project's new name, each where it
    // looked (kept), the map shown before shown again; modified is the mark the project keeps.
    void ShowUnderNewName(bool modified, docViewPlaces_S kept);
    // The error box of a project operation (ShowPrjErrorMsg).
    void ShowError(PrjErr code, std::u16string_view name);
    // Gives the maps whose picture is missing while the project holds their tiles their picture
    // back, as the import makes it, with progress; a message names them.
    void RebuildMissingMapImages();

private:
    CLomzoDoc& doc_;
};
