// CCmdLineParser: options with values from a command line, "-name:value" or "/name:value".
//
// Syntax: an option starts at a "-" or "/" and its name runs to the next blank or ":". After
// ":" comes its value, up to the next blank, or between double quotes when it starts with one.
// Names are lower-cased (A-Z); an option given twice keeps its first value. Text that is not
// an option is skipped, and a "-" or "/" inside any text starts an option, so a file path in
// the text gives spurious options: hand the parser only option arguments (CmdLineArgs_S).
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "base/vusys/vuWString.h"

class CCmdLineParser {
public:
    explicit CCmdLineParser(std::u16string_view cmdLine);
    virtual ~CCmdLineParser() = default;

    bool HasKey(std::u16string_view name) const;
    // The option's value ("" for an option without one); null when the option was not given.
    const char16_t* GetVal(std::u16string_view name) const;
    const vuWString_C& GetCmdLine() const { return cmdLine_; }

private:
    void parse();
    void enter(std::u16string_view name, std::u16string_view value);

    vuWString_C cmdLine_;
    std::map<std::u16string, std::u16string> options_;  // lower-cased name -> value
};

// The program's arguments split the way Linux paths need: an argument that begins with "-" is
// an option and is given to the parser whole; every other argument is a file name (an
// absolute path begins with "/", which the parser would take for an option).
struct CmdLineArgs_S {
    std::u16string optionLine;          // the option arguments, for CCmdLineParser
    std::vector<vuWString_C> files;     // the other arguments, in order
};
// argv[0], the program itself, is neither. Arguments are UTF-8.
CmdLineArgs_S SplitProgramArguments(int argc, const char* const* argv);
