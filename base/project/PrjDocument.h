// What the project store and the programs' logic need of the windows around them: the document
// (modified mark, views) and the user's answers (questions, messages, file choices). The
// programs implement both with their windows; tests and unattended runs use the plain variants
// of PrjPrompts.h. The store never shows anything itself.
#pragma once

#include <string_view>
#include <vector>

#include "base/vusys/vuWString.h"

// The open project's document.
class PrjDocument_V {
public:
    virtual bool IsModified() const = 0;
    // Sets or clears the modified mark (the title follows it).
    virtual void SetModifiedFlag(bool modified) = 0;
    // Every view shows the project again; hint says what changed (0: anything).
    virtual void UpdateAllViews(int hint) = 0;
    // The open project was closed (its database is about to go): every view drops each record
    // pointer it holds and shows nothing of the project any more.
    virtual void PrjClosed() = 0;

protected:
    ~PrjDocument_V() = default;
};

// Questions, messages and file choices. Each question names the answer a program without a
// user (tests, unattended runs) gives: its default.
class PrjPrompts_V {
public:
    enum answer_E { answerNo = 0, answerYes = 1, answerOk = 2, answerCancel = 3 };
    enum buttons_E { buttonsOk, buttonsOkCancel, buttonsYesNo, buttonsYesNoCancel };
    enum icon_E { iconNone, iconInformation, iconQuestion, iconWarning, iconError };

    struct question_S {
        std::u16string_view caption;  // empty: the program's name
        std::u16string_view text;
        buttons_E buttons = buttonsOk;
        icon_E icon = iconNone;
        answer_E defaultAnswer = answerOk;  // one of the buttons
    };

    // A file dialog. Patterns are listed as wx takes them: "Name|*.a;*.A|Other|*.b" (GTK
    // filters match case, so give both cases).
    struct fileChoice_S {
        std::u16string_view caption;
        std::u16string_view filter;
        std::u16string_view defaultFolder;
        std::u16string_view defaultName;
        std::u16string_view defaultExt;  // without its dot; a save adds it to a name without one
        bool save = false;               // a save dialog (else open)
        bool multiple = false;           // open: more than one file
        bool mustExist = true;           // open: the files must exist
        bool overwritePrompt = false;    // save: ask before replacing a file
        int filterIndex = 0;             // in: the filter offered first; out: the one chosen
    };

    // Shows the question and returns the button chosen (the default when nobody can answer).
    virtual answer_E Ask(const question_S& question) = 0;
    // The chosen paths in the dialog's order; empty when cancelled (the default answer).
    virtual std::vector<vuWString_C> ChooseFiles(fileChoice_S& choice) = 0;

    // The usual boxes.
    answer_E AskYesNo(std::u16string_view text, answer_E defaultAnswer = answerNo,
                      icon_E icon = iconQuestion) {
        return Ask({u"", text, buttonsYesNo, icon, defaultAnswer});
    }
    answer_E AskOkCancel(std::u16string_view text, answer_E defaultAnswer = answerOk,
                         icon_E icon = iconQuestion) {
        return Ask({u"", text, buttonsOkCancel, icon, defaultAnswer});
    }
    answer_E AskYesNoCancel(std::u16string_view text, answer_E defaultAnswer = answerYes,
                            icon_E icon = iconQuestion) {
        return Ask({u"", text, buttonsYesNoCancel, icon, defaultAnswer});
    }
    void ShowInfo(std::u16string_view text) { Ask({u"", text, buttonsOk, iconInformation, answerOk}); }
    void ShowError(std::u16string_view text) { Ask({u"", text, buttonsOk, iconError, answerOk}); }
    // An OK box without icon.
    void ShowMessage(std::u16string_view text) { Ask({u"", text, buttonsOk, iconNone, answerOk}); }

    virtual ~PrjPrompts_V() = default;
};
