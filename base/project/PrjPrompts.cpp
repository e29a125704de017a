/*
 * Turns questions and answers into one-line UTF-8 log text and implements the two plain prompt
 * variants. PrjDefaultPrompts_C returns each question's default and an empty file choice, printing
 * both to its stream when it has one. PrjScriptedPrompts_C takes answers and file lists from its
 * queues in order, falls back to a fixed answer or the default, and records every question and
 * file choice for tests to inspect.
 */
#include "base/project/PrjPrompts.h"

#include "base/vusys/vuText.h"

namespace {

const char* buttonsText(PrjPrompts_V::buttons_E buttons) {
    switch (buttons) {
    case PrjPrompts_V::buttonsOk: return "OK";
    case PrjPrompts_V::buttonsOkCancel: return "OK/Cancel";
    case PrjPrompts_V::buttonsYesNo: return "Yes/No";
    case PrjPrompts_V::buttonsYesNoCancel: return "Yes/No/Cancel";
    }
    // An answer or buttons value outside the enum gives "?" rather than an empty text.
    return "?";
}

std::string oneLine(std::u16string_view text) {
    std::string out;
    // The escaping works on UTF-8 bytes. The bytes of a multibyte character are all 0x80 or above,
    // so only real line ends are replaced.
    for (const char c : vuUtf16ToUtf8(text)) {
        if (c == '\n') out += "\\n";
        else if (c == '\r') out += "\\r";
        else out += c;
    }
    return out;
}

}  // namespace

const char* prjAnswerName(PrjPrompts_V::answer_E answer) {
    switch (answer) {
    case PrjPrompts_V::answerNo: return "No";
    case PrjPrompts_V::answerYes: return "Yes";
    case PrjPrompts_V::answerOk: return "OK";
    case PrjPrompts_V::answerCancel: return "Cancel";
    }
    return "?";
}

std::string prjDescribeQuestion(const PrjPrompts_V::question_S& question, PrjPrompts_V::answer_E answer) {
    std::string out;
    // An empty caption leaves out the brackets. Caption empty, text "Save?\n", Yes/No, answer No
    // gives: Save?\n (Yes/No) -> No, with a backslash and n in place of the line end.
    if (!question.caption.empty()) out += "[" + oneLine(question.caption) + "] ";
    out += oneLine(question.text);
    out += " (";
    out += buttonsText(question.buttons);
    out += ") -> ";
    out += prjAnswerName(answer);
    return out;
}

PrjPrompts_V::answer_E PrjDefaultPrompts_C::Ask(const question_S& question) {
    if (log_) {
        // The default is logged as the answer given. The flush makes each line reach the stream as
        // soon as it is asked.
        std::fprintf(log_, "prompt: %s\n", prjDescribeQuestion(question, question.defaultAnswer).c_str());
        std::fflush(log_);
    }
    return question.defaultAnswer;
}

std::vector<vuWString_C> PrjDefaultPrompts_C::ChooseFiles(fileChoice_S& choice) {
    if (log_) {
        // Only the caption is logged, and the result is always empty, which callers read as a
        // cancelled choice.
        std::fprintf(log_, "prompt: file choice %s -> Cancel\n", oneLine(choice.caption).c_str());
        std::fflush(log_);
    }
    return {};
}

PrjPrompts_V::answer_E PrjScriptedPrompts_C::Ask(const question_S& question) {
    // The queue comes first, then the fixed answer, then the default. With answers {Yes} and
    // answer No, the first question gets Yes and every later one gets No.
    answer_E given = question.defaultAnswer;
    if (!answers.empty()) {
        given = answers.front();
        answers.pop_front();
    } else if (answer) {
        given = *answer;
    }
    // Each entry keeps both the question's default and the answer given, so tests can check
    // either.
    log.push_back({vuWString_C(question.caption), vuWString_C(question.text), question.buttons, question.icon,
                   question.defaultAnswer, given});
    return given;
}

std::vector<vuWString_C> PrjScriptedPrompts_C::ChooseFiles(fileChoice_S& choice) {
    // The caption and folder are recorded before the queue is checked, so cancelled choices are
    // recorded too.
    fileCaptions.emplace_back(choice.caption);
    fileFolders.emplace_back(choice.defaultFolder);
    if (files.empty()) return {};
    // One queued list answers one whole choice; filterIndex in the choice is left as it came in.
    std::vector<vuWString_C> out = std::move(files.front());
    files.pop_front();
    return out;
}

std::vector<std::u16string> PrjScriptedPrompts_C::Questions() const {
    std::vector<std::u16string> out;
    for (const asked_S& a : log)
        if (a.buttons != buttonsOk) out.push_back(a.text.Str());
    return out;
}

std::vector<std::u16string> PrjScriptedPrompts_C::Messages() const {
    std::vector<std::u16string> out;
    for (const asked_S& a : log)
        if (a.buttons == buttonsOk) out.push_back(a.text.Str());
    return out;
}
