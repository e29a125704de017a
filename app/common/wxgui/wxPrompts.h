// The prompts interface shown with wx: message dialogs and file dialogs over the program's top
// window. Tests and unattended runs use PrjDefaultPrompts_C or PrjScriptedPrompts_C instead
// (a GTK modal loop under a virtual display waits for ever).
#pragma once

#include <string>
#include <string_view>

#include "base/project/PrjDocument.h"

class wxWindow;

class wxPrompts_C : public PrjPrompts_V {
public:
    // appName: the caption of boxes that give none.
    explicit wxPrompts_C(std::u16string_view appName) : appName_(appName) {}
    answer_E Ask(const question_S& question) override;
    std::vector<vuWString_C> ChooseFiles(fileChoice_S& choice) override;

    // The dialogs' parent: the active top window when none is set.
    void SetParent(wxWindow* parent) { parent_ = parent; }
    // Where the next box or file dialog belongs: the modal dialog the user is in, when there is
    // one (a dialog kept on top, as Attach Image is, would hide a box that belongs to the frame
    // behind it), else the parent set, else the application's top window.
    wxWindow* DialogParent() const;

private:
    std::u16string appName_;
    wxWindow* parent_ = nullptr;
};
