/*
 * Records the project commands as test code that replays them, and runs the built-in test
 * procedures. Each prjCmdObj_C method first writes one line through line(), which takes the next
 * call number from its CmdLog_C and escapes the names with CmdLogLiteral. It then calls the same
 * operation of CLomzoDoc and returns that result. CmdLog_C writes the opening line when its file
 * opens, flushes after each write and adds the closing lines once. RunTestProcedure finds a name
 * in TestProcedureTable and runs that entry on the document.
 */
#include "app/desktop/logic/PrjCmdObj.h"

#include "app/desktop/logic/LomzoDoc.h"
#include "base/files/FolderUtil.h"
#include "base/workspace/PrjWorkspaceMgr.h"

std::u16string CmdLogLiteral(std::u16string_view text) {
    std::u16string out;
    out.reserve(text.size());
    for (const char16_t c : text) {
        switch (c) {
        case u'\\': out += u"\\\\"; break;
        case u'"': out += u"\\\""; break;
        case u'\a': out += u"\\a"; break;
        case u'\b': out += u"\\b"; break;
        case u'\f': out += u"\\f"; break;
        case u'\n': out += u"\\n"; break;
        case u'\r': out += u"\\r"; break;
        case u'\t': out += u"\\t"; break;
        case u'\v': out += u"\\v"; break;
        default:
            // The other control characters and DEL become three octal digits. For ESC (0x1B) these
            // are (0x1B>>6)&7 = 0, (0x1B>>3)&7 = 3 and 0x1B&7 = 3, giving \033. Characters from
            // 0x80 up are copied unchanged.
            if (c < 0x20 || c == 0x7F) {
                // Octal escapes end after three digits, so a following digit stays a digit.
                out += u'\\';
                out += char16_t(u'0' + ((c >> 6) & 7));
                out += char16_t(u'0' + ((c >> 3) & 7));
                out += char16_t(u'0' + (c & 7));
            } else {
                out += c;
            }
        }
    }
    return out;
}

// --- the log file ------------------------------------------------------------------------------

CmdLog_C::CmdLog_C(std::u16string_view path) {
    // When the open fails nothing is written, and every later Write returns at once because the
    // file is not open.
    if (file_.Open(path, CStdioFileEx::modeCreate | CStdioFileEx::modeWrite | CStdioFileEx::modeWriteUnicode))
        Write(u"void testFunc() {\n");
}

CmdLog_C::~CmdLog_C() { Close(); }

// Flushing after each write keeps the log complete up to the last command, even when the program
// stops without closing it.
void CmdLog_C::Write(std::u16string_view text) {
    if (!file_.IsOpen() || closed_) return;
    file_.WriteString(text);
    file_.Flush();
}

// The closing lines must be written before closed_ is set, because Write ignores everything after
// that. A second Close, including the destructor's after an explicit one, returns at once.
void CmdLog_C::Close() {
    if (closed_) return;
    Write(u"\n\ttheApp.DoAppExit();\n");
    Write(u"}\n");
    closed_ = true;
    if (file_.IsOpen()) file_.Close();
}

// --- the facade --------------------------------------------------------------------------------

prjCmdObj_C::prjCmdObj_C(CLomzoDoc& doc, std::u16string_view logPath) : doc_(doc), log_(logPath) {}

prjCmdObj_C::~prjCmdObj_C() = default;

void prjCmdObj_C::line(const char16_t* format, std::u16string_view a, std::u16string_view b) {
    // Each line takes a new number, so the replayed function declares bRet0, bRet1 and so on
    // without a clash.
    log_.Write(vuFormat(format, log_.NextCallNo(), CmdLogLiteral(a), CmdLogLiteral(b)));
}

// The command is logged before the document runs it, so a command that fails is still in the log.
bool prjCmdObj_C::NewPrj(std::u16string_view name, std::u16string_view templateName) {
    line(u"\tbool bRet%d = prjCmdObj_C::g_GetPrjCmdObj()->NewPrj(L\"%s\", \"%s\");\n", name, templateName);
    return doc_.NewPrj(name, templateName);
}

bool prjCmdObj_C::OpenPrj(std::u16string_view name) {
    line(u"\tbool bRet%d = prjCmdObj_C::g_GetPrjCmdObj()->OpenPrj(L\"%s\");\n", name);
    return doc_.OpenPrj(name);
}

bool prjCmdObj_C::SavePrj() {
    line(u"\tbool bRet%d = prjCmdObj_C::g_GetPrjCmdObj()->SavePrj();\n");
    return doc_.SavePrj();
}

bool prjCmdObj_C::SaveAsPrj(std::u16string_view name) {
    line(u"\tbool bRet%d = prjCmdObj_C::g_GetPrjCmdObj()->SaveAsPrj(L\"%s\");\n", name);
    return doc_.SaveAsPrj(name);
}

bool prjCmdObj_C::SavePrjAsTemplate(std::u16string_view name) {
    line(u"\tbool bRet%d = prjCmdObj_C::g_GetPrjCmdObj()->SavePrjAsTemplate(L\"%s\");\n", name);
    return doc_.SavePrjAsTemplate(name);
}

bool prjCmdObj_C::RenamePrj(std::u16string_view oldName, std::u16string_view newName) {
    line(u"\tbool bRet%d = prjCmdObj_C::g_GetPrjCmdObj()->RenamePrj(L\"%s\", \"%s\");\n", oldName, newName);
    return doc_.RenamePrj(oldName, newName);
}

bool prjCmdObj_C::DeletePrj(std::u16string_view name) {
    line(u"\tbool bRet%d = prjCmdObj_C::g_GetPrjCmdObj()->DeletePrj(L\"%s\");\n", name);
    return doc_.DeletePrj(name);
}

vuWString_C prjCmdObj_C::ImportPrj(std::u16string_view archivePath) {
    line(u"\tCString strRet%d = prjCmdObj_C::g_GetPrjCmdObj()->ImportPrj(L\"%s\");\n", archivePath);
    return doc_.ImportPrj(archivePath);
}

bool prjCmdObj_C::ExportPrj(std::u16string_view archivePath) {
    line(u"\tbool bRet%d = prjCmdObj_C::g_GetPrjCmdObj()->ExportPrj(L\"%s\");\n", archivePath);
    return doc_.ExportPrj(archivePath);
}

// --- test procedures ---------------------------------------------------------------------------

const TestProcedure_S TestProcedureTable[] = {
    {u"testProjectFunction", &testProjectFunction},
    {u"", nullptr},
};

bool RunTestProcedure(std::u16string_view name, CLomzoDoc& doc, const testExit_F& appExit) {
    // The loop stops at the sentinel, whose procedure is null, so an empty name matches nothing.
    // The comparison is exact, case included.
    for (const TestProcedure_S* p = TestProcedureTable; p->procedure; ++p) {
        if (name == p->name) {
            p->procedure(doc, appExit);
            return true;
        }
    }
    return false;
}

void testProjectFunction(CLomzoDoc& doc, const testExit_F& appExit) {
    // With no recorder no command runs, but appExit is still called. No step checks the result of
    // the one before, so a failure does not stop the rest.
    if (prjCmdObj_C* cmd = doc.Recorder()) {
        const vuWString_C folder = SetFinalSlash(doc.Manager().GetProgramFolder(), true);
        cmd->NewPrj(u"test", u"");
        cmd->SavePrjAsTemplate(u"newPrjTemp");
        cmd->SaveAsPrj(u"test1234");
        cmd->OpenPrj(u"test");
        cmd->ImportPrj(JoinPath(folder, u"test.bwm", false).Str());
        cmd->OpenPrj(u"test");
        cmd->ExportPrj(JoinPath(folder, u"test1.bwm", false).Str());
    }
    if (appExit) appExit();
}
