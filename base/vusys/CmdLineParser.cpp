/*
 * Parses a command line once, at construction, into a map from lower-cased option names to values.
 * parse walks the text from one "-" or "/" to the next and hands each name and value to enter,
 * which drops empty names and keeps the first value of a repeated name. HasKey and GetVal
 * lower-case the asked name the same way, so lookups ignore ASCII case. SplitProgramArguments
 * builds that option line from argv and keeps the other arguments as files.
 */
#include "base/vusys/CmdLineParser.h"

#include "base/vusys/vuText.h"

namespace {

std::u16string lowerAscii(std::u16string_view text) {
    std::u16string out(text);
    for (char16_t& c : out) c = vuAsciiLower(c);
    return out;
}

}  // namespace

CCmdLineParser::CCmdLineParser(std::u16string_view cmdLine) : cmdLine_(cmdLine) { parse(); }

void CCmdLineParser::enter(std::u16string_view name, std::u16string_view value) {
    if (name.empty()) return;
    options_.emplace(lowerAscii(name), std::u16string(value));  // a name given before keeps its value
}

void CCmdLineParser::parse() {
    options_.clear();
    const std::u16string_view text = cmdLine_.Str();
    constexpr auto npos = std::u16string_view::npos;
    size_t pos = 0;
    while (pos < text.size()) {
        const size_t mark = text.find_first_of(u"-/", pos);
        // A "-" or "/" that is the last character ends parsing without an option.
        if (mark == npos || mark + 1 >= text.size()) return;
        const size_t nameAt = mark + 1;
        const size_t sep = text.find_first_of(u" :", nameAt);
        // No blank or colon follows, so the rest of the text is the name with an empty value, as
        // for a trailing "-v".
        if (sep == npos) {
            enter(text.substr(nameAt), u"");
            return;
        }
        const std::u16string_view name = text.substr(nameAt, sep - nameAt);
        if (text[sep] == u':' && sep + 1 < text.size()) {
            const bool quoted = text[sep + 1] == u'"';
            const size_t valueAt = sep + (quoted ? 2 : 1);
            const size_t end = valueAt > text.size() ? npos : text.find(quoted ? u'"' : u' ', valueAt);
            // With no closing quote or blank, the value runs to the end, so -o:"a b gives a b.
            if (end == npos) {
                enter(name, valueAt < text.size() ? text.substr(valueAt) : u"");
                return;
            }
            enter(name, text.substr(valueAt, end - valueAt));
            pos = end + 1;
        } else {
            // A colon at the very end also lands here and gives an empty value.
            enter(name, u"");
            pos = sep + 1;
        }
    }
}

bool CCmdLineParser::HasKey(std::u16string_view name) const { return options_.count(lowerAscii(name)) != 0; }

const char16_t* CCmdLineParser::GetVal(std::u16string_view name) const {
    const auto it = options_.find(lowerAscii(name));
    return it == options_.end() ? nullptr : it->second.c_str();
}

CmdLineArgs_S SplitProgramArguments(int argc, const char* const* argv) {
    CmdLineArgs_S out;
    for (int i = 1; i < argc; ++i) {
        if (!argv[i]) continue;
        std::u16string arg = vuUtf8ToUtf16(argv[i]);
        if (arg.empty()) continue;
        if (arg[0] != u'-') {
            out.files.emplace_back(arg);
            continue;
        }
        // Keep a value with blanks whole: the parser ends an unquoted value at a blank.
        const size_t colon = arg.find(u':');
        // For example, -out:my file.txt becomes -out:"my file.txt"; a value that already holds a
        // quote is left as it is.
        if (colon != std::u16string::npos && colon + 1 < arg.size() && arg[colon + 1] != u'"' &&
            arg.find(u' ', colon) != std::u16string::npos && arg.find(u'"', colon) == std::u16string::npos)
            arg = arg.substr(0, colon + 1) + u"\"" + arg.substr(colon + 1) + u"\"";
        if (!out.optionLine.empty()) out.optionLine += u' ';
        out.optionLine += arg;
    }
    return out;
}
