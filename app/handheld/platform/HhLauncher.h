// Opening web pages, files and telephone numbers with the desktop's own handlers.
//
// Rules:
//   1. The handler is started with an argument vector ("xdg-open" and the target), never
//      through a shell: no text of a page or a field can become a command.
//   2. A URL must start with a scheme ("https:", "mailto:", ...); a file must be an absolute
//      path. So no target ever starts with "-" and reads as an option of the handler.
//   3. Dialling opens a "tel:" URI; only the characters of a telephone number stay as they are,
//      blanks are dropped and anything else is percent-encoded.
//   4. The handler runs detached: the program does not wait for it and leaves no zombie.
//   5. A number is dialled only when something on the system handles "tel:" URIs; otherwise
//      the caller gets the error text at once (the detached handler's own complaint would
//      reach nobody but standard error).
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

class HhLauncher_C {
public:
    // Starts argv (argv[0] looked up on PATH); false with error set when it cannot start.
    using spawn_F = std::function<bool(const std::vector<std::string>& argv, std::string& error)>;
    // True when a program handles URIs of the scheme ("tel").
    using hasHandler_F = std::function<bool(const std::string& scheme)>;

    // Without a spawn function the real one (HhSpawnDetached) is used, without a handler check
    // HhHasSchemeHandler; tests pass their own.
    explicit HhLauncher_C(spawn_F spawn = {}, hasHandler_F hasHandler = {});

    // False with error set when the target breaks rule 2 or the handler cannot start.
    bool OpenUrl(std::u16string_view url, std::string& error) const;
    bool OpenFile(std::u16string_view path, std::string& error) const;
    // Opens HhTelUri (number); false for a number without any digit or when nothing dials
    // (rule 5).
    bool Dial(std::u16string_view number, std::string& error) const;

private:
    bool launch(const std::string& target, std::string& error) const;
    spawn_F spawn_;
    hasHandler_F hasHandler_;
};

// True when text starts with a URI scheme and a colon (RFC 3986: a letter, then letters,
// digits, "+", "-" or ".").
bool HhHasUriScheme(std::u16string_view text);
// "tel:" and the number under rule 3 (UTF-8).
std::string HhTelUri(std::u16string_view number);
// Asks the desktop's URI handler settings (GIO, loaded with the toolkit) for a default program
// of "x-scheme-handler/{scheme}". Where GIO is not loaded there is nothing to ask: true, and
// the handler itself decides.
bool HhHasSchemeHandler(const std::string& scheme);
// Starts argv detached (rule 4). False with error set when the program cannot be run.
bool HhSpawnDetached(const std::vector<std::string>& argv, std::string& error);
