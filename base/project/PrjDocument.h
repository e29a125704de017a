// What the project store needs of the program around it: the document's modified mark and the
// user's answers. The desktop program implements both with its document and message boxes;
// tests script them. The store never shows anything itself.
#pragma once

#include <string_view>

// The open project's document.
class PrjDocument_V {
public:
    virtual bool IsModified() const = 0;
    // Sets or clears the modified mark (the title follows it).
    virtual void SetModifiedFlag(bool modified) = 0;

protected:
    ~PrjDocument_V() = default;
};

// Questions and messages. A program without a user (tests, batch runs) answers the default.
class PrjPrompts_V {
public:
    enum answer_E { answerNo = 0, answerYes = 1 };
    // A question with Yes and No buttons and a question icon.
    virtual answer_E AskYesNo(std::u16string_view text) = 0;
    // An information box with an OK button.
    virtual void ShowInfo(std::u16string_view text) = 0;
    // An error box with an OK button and a stop icon.
    virtual void ShowError(std::u16string_view text) = 0;

protected:
    ~PrjPrompts_V() = default;
};
