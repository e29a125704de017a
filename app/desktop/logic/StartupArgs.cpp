/*
 * Turns the program's arguments into one start-up action. A test option anywhere in the list wins;
 * otherwise the first argument is an archive to import; with no arguments the Project Manager
 * opens.
 */
#include "app/desktop/logic/StartupArgs.h"

namespace {

// "-test" or "-test:NAME" with the key in any case; the name after the colon.
bool isTestOption(std::u16string_view arg, std::u16string& name) {
    constexpr std::u16string_view key = u"test";
    // The key is folded to lower case one ASCII letter at a time. So "-TEST:Foo" gives the name
    // "Foo", while "-testing" fails because no colon follows the key.
    if (arg.size() < 1 + key.size() || arg[0] != u'-') return false;
    for (size_t i = 0; i < key.size(); ++i) {
        char16_t c = arg[1 + i];
        if (c >= u'A' && c <= u'Z') c = char16_t(c - u'A' + u'a');
        if (c != key[i]) return false;
    }
    const std::u16string_view rest = arg.substr(1 + key.size());
    if (rest.empty()) {
        name.clear();
        return true;
    }
    if (rest[0] != u':') return false;
    name = std::u16string(rest.substr(1));
    return true;
}

}  // namespace

StartupAction_S DecideStartupAction(const std::vector<std::u16string>& args) {
    StartupAction_S action;
    std::u16string name;
    for (const std::u16string& arg : args) {
        if (isTestOption(arg, name)) {
            action.kind = StartupAction_S::RunTest;
            action.value = vuWString_C(name);
            return action;
        }
    }
    // This is reached only when no argument is a test option; any arguments after the first are
    // then ignored.
    if (!args.empty()) {
        action.kind = StartupAction_S::ImportArchive;
        action.value = vuWString_C(args.front());
    }
    return action;
}
