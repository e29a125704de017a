// The recorded project commands. Every project-level command (new, open, the save at the close
// question, save as, save as template, rename, delete, import, export) goes through
// prjCmdObj_C, which first appends one line of test code to the command log "cmd.log" in the
// program folder and then calls the document. The document owns its recorder
// (CLomzoDoc::Recorder) and closes the log when recording ends. At exit the log gets its closing lines, so it
// holds one function that replays the run:
//
//   void testFunc() {
//   \tbool bRet0 = prjCmdObj_C::g_GetPrjCmdObj()->OpenPrj(L"Alpha");
//   \tbool bRet1 = prjCmdObj_C::g_GetPrjCmdObj()->SavePrj();
//
//   \ttheApp.DoAppExit();
//   }
//
// The file is UTF-16LE with the mark FF FE, every line ends with LF alone, and each line is
// flushed as it is written. Names are written as the text of C++ string literals (backslash,
// quote and control characters escaped) so that the log compiles whatever a name holds.
// Failures to write the log never reach the user: the commands run as usual.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "base/files/StdioFileEx.h"
#include "base/vusys/vuWString.h"

class CLomzoDoc;

// The text of a C++ string literal holding text: "\" and '"' escaped, control characters as
// escapes (\n, \t, ..., others as three octal digits); everything else unchanged.
std::u16string CmdLogLiteral(std::u16string_view text);

// The log file. Created anew (an older log is emptied) with its first line when opened.
class CmdLog_C {
public:
    explicit CmdLog_C(std::u16string_view path);
    ~CmdLog_C();  // Close
    CmdLog_C(const CmdLog_C&) = delete;
    CmdLog_C& operator=(const CmdLog_C&) = delete;

    // Appends text and flushes; errors are swallowed.
    void Write(std::u16string_view text);
    // The closing lines, then the file is closed. Once only.
    void Close();
    // The number the next recorded line takes (0, 1, ...).
    int NextCallNo() { return callNo_++; }

private:
    CStdioFileEx file_;
    bool closed_ = false;
    int callNo_ = 0;
};

class prjCmdObj_C {
public:
    // Records into a log at logPath, created now; commands go to doc.
    prjCmdObj_C(CLomzoDoc& doc, std::u16string_view logPath);
    ~prjCmdObj_C();  // the log's closing lines

    bool NewPrj(std::u16string_view name, std::u16string_view templateName);
    bool OpenPrj(std::u16string_view name);
    bool SavePrj();
    bool SaveAsPrj(std::u16string_view name);
    bool SavePrjAsTemplate(std::u16string_view name);
    bool RenamePrj(std::u16string_view oldName, std::u16string_view newName);
    bool DeletePrj(std::u16string_view name);
    vuWString_C ImportPrj(std::u16string_view archivePath);
    bool ExportPrj(std::u16string_view archivePath);

private:
    void line(const char16_t* format, std::u16string_view a = {}, std::u16string_view b = {});
    CLomzoDoc& doc_;
    CmdLog_C log_;
};

// The built-in test procedures, run by name from the command line ("-test:NAME"), on the
// document's recorded commands; appExit is what they call last (the application's DoAppExit).
using testExit_F = std::function<void()>;
struct TestProcedure_S {
    const char16_t* name;
    void (*procedure)(CLomzoDoc& doc, const testExit_F& appExit);
};
// Ends with an entry without name and procedure.
extern const TestProcedure_S TestProcedureTable[];
// Runs the procedure of that exact name; false when there is none.
bool RunTestProcedure(std::u16string_view name, CLomzoDoc& doc, const testExit_F& appExit);
// New, save as template, save as, open, import, open, export through the document's recorder,
// then appExit. The archives are "test.bwm" and "test1.bwm" in the program folder.
void testProjectFunction(CLomzoDoc& doc, const testExit_F& appExit);
