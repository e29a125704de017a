/*
 * Tests the two prompt implementations that need no user. The default one answers every question
 * with its default answer and writes one line per question to a log file. The scripted one answers
 * from a queue of answers, then from a fixed answer, then with the default, and records each
 * request. Both are driven through the same Ask and ChooseFiles calls declared with PrjPrompts_V.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "base/project/PrjPrompts.h"

namespace {

using P = PrjPrompts_V;

// Rewinds first, because the prompts' writes leave the file position at the end.
std::string readAll(std::FILE* f) {
    std::rewind(f);
    std::string out;
    char buf[256];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
    return out;
}

TEST(PrjPromptsTest, UnattendedPromptsAnswerTheDefaultAndLogEachQuestion) {
    std::FILE* log = std::tmpfile();
    ASSERT_NE(nullptr, log);
    PrjDefaultPrompts_C prompts(log);
    EXPECT_EQ(P::answerNo, prompts.AskYesNo(u"Delete \u00e9t\u00e9?"));
    EXPECT_EQ(P::answerCancel, prompts.AskOkCancel(u"Replace?", P::answerCancel));
    EXPECT_EQ(P::answerYes, prompts.AskYesNoCancel(u"Save changes to A?\nNow"));
    EXPECT_EQ(P::answerOk, prompts.Ask({u"Ravlet", u"Failed", P::buttonsOk, P::iconError, P::answerOk}));
    P::fileChoice_S choice;
    choice.caption = u"Import";
    EXPECT_TRUE(prompts.ChooseFiles(choice).empty());
    // Each log line gives the question, the buttons in brackets and the answer. A caption appears
    // in square brackets, and a newline in the question is written as backslash n, so each
    // question stays on one line. A file choice logs its caption and Cancel.
    EXPECT_EQ("prompt: Delete \u00e9t\u00e9? (Yes/No) -> No\n"
              "prompt: Replace? (OK/Cancel) -> Cancel\n"
              "prompt: Save changes to A?\\nNow (Yes/No/Cancel) -> Yes\n"
              "prompt: [Ravlet] Failed (OK) -> OK\n"
              "prompt: file choice Import -> Cancel\n",
              readAll(log));
    std::fclose(log);
}

TEST(PrjPromptsTest, ScriptedPromptsAnswerInOrderThenTheFixedAnswerThenTheDefault) {
    PrjScriptedPrompts_C prompts;
    prompts.answers = {P::answerYes, P::answerCancel};
    EXPECT_EQ(P::answerYes, prompts.AskYesNo(u"one"));
    EXPECT_EQ(P::answerCancel, prompts.AskOkCancel(u"two"));
    EXPECT_EQ(P::answerNo, prompts.AskYesNo(u"three"));  // its default
    prompts.answer = P::answerYes;
    EXPECT_EQ(P::answerYes, prompts.AskYesNo(u"four"));
    prompts.ShowError(u"bad");
    // ShowError is the fifth log entry, with the error icon. It counts among Messages, not
    // Questions.
    ASSERT_EQ(5u, prompts.log.size());
    EXPECT_EQ(P::iconError, prompts.log[4].icon);
    EXPECT_EQ(P::answerNo, prompts.log[2].defaultAnswer);
    EXPECT_EQ((std::vector<std::u16string>{u"one", u"two", u"three", u"four"}), prompts.Questions());
    EXPECT_EQ((std::vector<std::u16string>{u"bad"}), prompts.Messages());

    // files is a queue of file lists. The first choice takes the two-file list and the second
    // finds none. Both captions are recorded.
    prompts.files = {{vuWString_C(u"/a.bwm"), vuWString_C(u"/b.bwm")}};
    P::fileChoice_S choice;
    choice.caption = u"Import";
    EXPECT_EQ(2u, prompts.ChooseFiles(choice).size());
    EXPECT_TRUE(prompts.ChooseFiles(choice).empty()) << "no script left: cancelled";
    EXPECT_EQ(2u, prompts.fileCaptions.size());
}

}  // namespace
