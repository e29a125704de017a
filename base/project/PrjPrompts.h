// The two plain variants of the prompts interface (PrjDocument.h):
//   PrjDefaultPrompts_C   answers every question with its default and cancels every file
//                         choice, writing each to a log stream (unattended runs, "-test:").
//   PrjScriptedPrompts_C  answers from a script and keeps every question, for tests.
#pragma once

#include <cstdio>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "base/project/PrjDocument.h"

// The one-line form of a question for logs: "[caption] text (Yes/No) -> No", in UTF-8, line
// ends inside the text written as "\n".
std::string prjDescribeQuestion(const PrjPrompts_V::question_S& question, PrjPrompts_V::answer_E answer);
// The name of an answer: "OK", "Cancel", "Yes", "No".
const char* prjAnswerName(PrjPrompts_V::answer_E answer);

class PrjDefaultPrompts_C : public PrjPrompts_V {
public:
    // log: where each question goes (null: nowhere). Not owned.
    explicit PrjDefaultPrompts_C(std::FILE* log = stderr) : log_(log) {}
    answer_E Ask(const question_S& question) override;
    std::vector<vuWString_C> ChooseFiles(fileChoice_S& choice) override;

private:
    std::FILE* log_;
};

class PrjScriptedPrompts_C : public PrjPrompts_V {
public:
    struct asked_S {
        vuWString_C caption, text;
        buttons_E buttons;
        icon_E icon;
        answer_E defaultAnswer;
        answer_E given;
    };

    // The answers to the next questions, in order. When none is left: `answer` when set, else
    // the question's default.
    std::deque<answer_E> answers;
    std::optional<answer_E> answer;
    // The paths for the next file choices, in order; when none is left the choice is cancelled.
    std::deque<std::vector<vuWString_C>> files;

    std::vector<asked_S> log;                 // every question, in order
    std::vector<vuWString_C> fileCaptions;    // every file choice's caption, in order
    std::vector<vuWString_C> fileFolders;     // and the folder it opened in

    answer_E Ask(const question_S& question) override;
    std::vector<vuWString_C> ChooseFiles(fileChoice_S& choice) override;

    // The texts of every question asked (any buttons but a lone OK) and of every message.
    std::vector<std::u16string> Questions() const;
    std::vector<std::u16string> Messages() const;
};
