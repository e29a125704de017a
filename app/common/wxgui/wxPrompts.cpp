/*
 * Implements PrjPrompts_V with wx modal dialogs. Ask turns a question's buttons, icon and default
 * answer into a wxMessageDialog style, then maps the button pressed back to an answer. ChooseFiles
 * turns a fileChoice_S into a wxFileDialog and writes the chosen filter back into it. Both open
 * over DialogParent().
 */
#include "app/common/wxgui/wxPrompts.h"

#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/filedlg.h>
#include <wx/msgdlg.h>
#include <wx/window.h>

#include "base/settings/vuWxText.h"

wxWindow* wxPrompts_C::DialogParent() const {
    wxWindow* modal = nullptr;  // the last one opened: they nest in the order they were made
    for (wxWindow* top : wxTopLevelWindows) {
        auto* dlg = dynamic_cast<wxDialog*>(top);
        // Only dialogs that are both modal and shown count; a hidden or modeless dialog is
        // skipped.
        if (dlg && dlg->IsModal() && dlg->IsShown()) modal = dlg;
    }
    if (modal) return modal;
    if (parent_) return parent_;
    // Without an application object there is no parent, and the dialog opens unparented.
    return wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
}

PrjPrompts_V::answer_E wxPrompts_C::Ask(const question_S& q) {
    // A buttons value outside the four cases leaves no button flag set.
    long style = 0;
    switch (q.buttons) {
    case buttonsOk: style = wxOK; break;
    case buttonsOkCancel: style = wxOK | wxCANCEL; break;
    case buttonsYesNo: style = wxYES_NO; break;
    case buttonsYesNoCancel: style = wxYES_NO | wxCANCEL; break;
    }
    switch (q.icon) {
    case iconNone: break;
    case iconInformation: style |= wxICON_INFORMATION; break;
    case iconQuestion: style |= wxICON_QUESTION; break;
    case iconWarning: style |= wxICON_WARNING; break;
    case iconError: style |= wxICON_ERROR; break;
    }
    // Only a No or Cancel default changes wx's own default button; a Yes or OK default leaves the
    // style as it is.
    if (q.defaultAnswer == answerNo) style |= wxNO_DEFAULT;
    if (q.defaultAnswer == answerCancel) style |= wxCANCEL_DEFAULT;
    const wxString caption = q.caption.empty() ? vuToWxString(appName_) : vuToWxString(q.caption);
    wxMessageDialog box(DialogParent(), vuToWxString(q.text), caption, style);
    switch (box.ShowModal()) {
    case wxID_OK: return answerOk;
    case wxID_YES: return answerYes;
    case wxID_NO: return answerNo;
    // Closing the box any other way (for example with Escape or the window's close button) answers
    // No for a Yes/No box, which has no Cancel, and Cancel for every other kind.
    default: return q.buttons == buttonsYesNo ? answerNo : answerCancel;
    }
}

std::vector<vuWString_C> wxPrompts_C::ChooseFiles(fileChoice_S& c) {
    long style = c.save ? wxFD_SAVE : wxFD_OPEN;
    if (c.save && c.overwritePrompt) style |= wxFD_OVERWRITE_PROMPT;
    if (!c.save && c.multiple) style |= wxFD_MULTIPLE;
    if (!c.save && c.mustExist) style |= wxFD_FILE_MUST_EXIST;
    wxFileDialog dlg(DialogParent(), vuToWxString(c.caption), vuToWxString(c.defaultFolder), vuToWxString(c.defaultName),
                     c.filter.empty() ? wxString(wxFileSelectorDefaultWildcardStr) : vuToWxString(c.filter), style);
    // filterIndex works both ways: it preselects the filter, and it is updated only when the user
    // confirms.
    dlg.SetFilterIndex(c.filterIndex);
    std::vector<vuWString_C> out;
    // On cancel the result is empty and c.filterIndex is left unchanged.
    if (dlg.ShowModal() != wxID_OK) return out;
    c.filterIndex = dlg.GetFilterIndex();
    wxArrayString paths;
    // GetPaths is used only under the same condition that set wxFD_MULTIPLE.
    if (c.multiple && !c.save) dlg.GetPaths(paths);
    else paths.Add(dlg.GetPath());
    for (const wxString& p : paths) {
        if (p.empty()) continue;
        std::u16string path = vuFromWxString(p);
        if (c.save && !c.defaultExt.empty()) {
            const size_t slash = path.rfind(u'/');
            const size_t dot = path.rfind(u'.');
            // The default extension is appended only when the last path part has no dot. For
            // example, "/home/a.b/report" has its last slash at 9 and its last dot at 7, so it
            // becomes "/home/a.b/report.txt", while "/home/x/notes.md" is kept as it is.
            if (dot == std::u16string::npos || (slash != std::u16string::npos && dot < slash))
                path += u"." + std::u16string(c.defaultExt);
        }
        out.emplace_back(path);
    }
    return out;
}
