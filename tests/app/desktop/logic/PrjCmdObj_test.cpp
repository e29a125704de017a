// The command log's exact bytes, the recorded commands reaching the document, and the test
// procedures.
#include <gtest/gtest.h>

#include "app/desktop/logic/PrjCmdObj.h"
#include "tests/app/desktop/logic/desktopTestEnv.h"

namespace {

using dtest::docTest;

// UTF-16LE bytes of text.
std::string le(std::u16string_view text) {
    std::string out;
    // Each UTF-16 unit is written low byte first, so U+00C9 becomes the bytes C9 00; a character
    // outside the basic plane is two units and so four bytes.
    for (char16_t c : text) {
        out += char(c & 0xFF);
        out += char(c >> 8);
    }
    return out;
}

// Only backslashes, double quotes and control characters are escaped; accented letters, CJK, emoji
// and printf markers such as %s pass through unchanged.
TEST(CmdLogLiteralTest, EscapesWhatACxxLiteralNeedsAndNothingElse) {
    struct row { std::u16string_view in, out; };
    const row rows[] = {
        {u"Tour", u"Tour"},
        {u"C:\\maps\\a.bwm", u"C:\\\\maps\\\\a.bwm"},
        {u"say \"hi\"", u"say \\\"hi\\\""},
        {u"a\nb\tc\rd", u"a\\nb\\tc\\rd"},
        {std::u16string_view(u"x\x01" u"7\x7f", 4), u"x\\0017\\177"},  // octal: a digit after stays a digit
        {u"\u00c9t\u00e9 \u4e1c\u4eac \U0001F600", u"\u00c9t\u00e9 \u4e1c\u4eac \U0001F600"},
        {u"%s %d", u"%s %d"},
    };
    // The expected body is copied into a u16string so that EXPECT_EQ compares the text and not two
    // view objects.
    for (const row& r : rows) EXPECT_EQ(std::u16string(r.out), CmdLogLiteral(r.in));
}

// Every call, whether it fails or not, is numbered from 0 upward as bRetN, or strRetN for
// ImportPrj. The closing lines appear only after the recorder leaves the inner scope.
TEST_F(docTest, TheLogHoldsOneLinePerCommandBeforeItRunsAndClosesAtTheEnd) {
    const std::u16string path = t.w("prog/cmd.log");
    {
        prjCmdObj_C cmd(doc, path);
        EXPECT_TRUE(cmd.NewPrj(u"\u00c9t\u00e9", u""));
        EXPECT_TRUE(cmd.SavePrjAsTemplate(u"Temp \U0001F600"));
        EXPECT_TRUE(cmd.SaveAsPrj(u"Copy"));
        // On failure, the prompts the document showed are printed to help explain why the export
        // failed.
        EXPECT_TRUE(cmd.ExportPrj(t.w("out\\x.bwm"))) << testing::PrintToString(prompts.shown);
        // Its expected line shows the quotes in the name escaped as \" inside the recorded
        // literal.
        EXPECT_FALSE(cmd.OpenPrj(u"No \"such\""));  // failed commands are recorded as well
        EXPECT_TRUE(cmd.RenamePrj(u"\u00c9t\u00e9", u"New"));
        EXPECT_TRUE(cmd.ImportPrj(t.w("missing.bwm")).IsEmpty());
        EXPECT_TRUE(cmd.SavePrj());
        EXPECT_TRUE(cmd.DeletePrj(u"New"));
        // Each line is on disk before the next command.
        EXPECT_NE(std::string::npos, t.read("prog/cmd.log").find(le(u"DeletePrj(L\"New\");\n")));
    }
    // In the expected text, only the first argument carries the L prefix; the second arguments of
    // NewPrj and RenamePrj are written as plain literals.
    const std::u16string expected =
        u"void testFunc() {\n"
        u"\tbool bRet0 = prjCmdObj_C::g_GetPrjCmdObj()->NewPrj(L\"\u00c9t\u00e9\", \"\");\n"
        u"\tbool bRet1 = prjCmdObj_C::g_GetPrjCmdObj()->SavePrjAsTemplate(L\"Temp \U0001F600\");\n"
        u"\tbool bRet2 = prjCmdObj_C::g_GetPrjCmdObj()->SaveAsPrj(L\"Copy\");\n"
        u"\tbool bRet3 = prjCmdObj_C::g_GetPrjCmdObj()->ExportPrj(L\"" + CmdLogLiteral(t.w("out\\x.bwm")) + u"\");\n"
        u"\tbool bRet4 = prjCmdObj_C::g_GetPrjCmdObj()->OpenPrj(L\"No \\\"such\\\"\");\n"
        u"\tbool bRet5 = prjCmdObj_C::g_GetPrjCmdObj()->RenamePrj(L\"\u00c9t\u00e9\", \"New\");\n"
        u"\tCString strRet6 = prjCmdObj_C::g_GetPrjCmdObj()->ImportPrj(L\"" + t.w("missing.bwm") + u"\");\n"
        u"\tbool bRet7 = prjCmdObj_C::g_GetPrjCmdObj()->SavePrj();\n"
        u"\tbool bRet8 = prjCmdObj_C::g_GetPrjCmdObj()->DeletePrj(L\"New\");\n"
        u"\n\ttheApp.DoAppExit();\n"
        u"}\n";
    // The file begins with the UTF-16LE byte-order mark FF FE, followed by the lines with no other
    // bytes between them.
    EXPECT_EQ("\xFF\xFE" + le(expected), t.read("prog/cmd.log"));
}

TEST_F(docTest, ARunWithOnlyTheCloseSaveLeavesFiveLines) {
    // The old content must vanish, which shows that the log is rewritten from the start and not
    // appended to.
    t.write("prog/cmd.log", "old log");
    {
        prjCmdObj_C cmd(doc, t.w("prog/cmd.log"));
        cmd.SavePrj();
    }
    EXPECT_EQ("\xFF\xFE" + le(u"void testFunc() {\n\tbool bRet0 = prjCmdObj_C::g_GetPrjCmdObj()->SavePrj();\n"
                              u"\n\ttheApp.DoAppExit();\n}\n"),
              t.read("prog/cmd.log"));
}

TEST_F(docTest, ALogThatCannotBeWrittenLosesItsLinesButNotTheCommands) {
    // Writing a file inside prog/cmd.log turns that path into a folder, so the log cannot be
    // opened as a file.
    t.write("prog/cmd.log/.keep", "");  // a folder where the file should be
    prjCmdObj_C cmd(doc, t.w("prog/cmd.log"));
    EXPECT_TRUE(cmd.NewPrj(u"Tour", u""));
    // No prompt is raised about the unwritable log, and the command still succeeds.
    EXPECT_TRUE(prompts.log.empty());
}

// The document's recorder: none while recording is off, the log in the program folder from the
// first command on, its closing lines when recording ends; a run that recorded nothing leaves
// no log.
TEST_F(docTest, TheDocumentRecordsOnlyWhileRecordingIsOn) {
    EXPECT_EQ(nullptr, doc.Recorder());
    doc.SetRecording(true);
    doc.SetRecording(false);
    // Switching recording on and off with no command in between must not create the file.
    EXPECT_FALSE(t.exists("prog/cmd.log")) << "nothing recorded, no log";
    doc.SetRecording(true);
    prjCmdObj_C* cmd = doc.Recorder();
    ASSERT_NE(nullptr, cmd);
    EXPECT_EQ(cmd, doc.Recorder()) << "one recorder for the run";
    EXPECT_TRUE(cmd->NewPrj(u"Tour", u""));
    // Ending recording writes the closing lines and clears the document's recorder.
    doc.SetRecording(false);
    EXPECT_EQ(nullptr, doc.Recorder());
    EXPECT_EQ("\xFF\xFE" + le(u"void testFunc() {\n\tbool bRet0 = prjCmdObj_C::g_GetPrjCmdObj()->NewPrj(L\"Tour\", \"\");\n"
                              u"\n\ttheApp.DoAppExit();\n}\n"),
              t.read("prog/cmd.log"));
}

TEST_F(docTest, TestProcedureNamesCompareExactly) {
    int runs = 0;
    const testExit_F exit = [&runs] { ++runs; };
    // Names are compared including case, so a wrong first letter or an empty name runs nothing and
    // never calls the exit callback.
    EXPECT_FALSE(RunTestProcedure(u"TestProjectFunction", doc, exit));
    EXPECT_FALSE(RunTestProcedure(u"", doc, exit));
    EXPECT_EQ(0, runs);
    EXPECT_TRUE(RunTestProcedure(u"testProjectFunction", doc, exit));
    EXPECT_EQ(1, runs) << "the procedure ends the program";
    EXPECT_EQ(std::u16string(u"testProjectFunction"), TestProcedureTable[0].name);
    // The table ends with an entry whose procedure is null.
    EXPECT_EQ(nullptr, TestProcedureTable[1].procedure);
}

}  // namespace
