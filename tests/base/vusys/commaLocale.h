// Switches LC_NUMERIC to a locale with a decimal comma for one scope (GTK does the same to a
// running program) and restores the previous one.
#pragma once

#include <clocale>
#include <string>

class commaLocale {
public:
    commaLocale() {
        const char* old = std::setlocale(LC_NUMERIC, nullptr);
        saved_ = old ? old : "C";
        active_ = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
    }
    ~commaLocale() { std::setlocale(LC_NUMERIC, saved_.c_str()); }
    commaLocale(const commaLocale&) = delete;
    commaLocale& operator=(const commaLocale&) = delete;
    bool active() const { return active_; }  // false: the locale is not installed (locales-all)

private:
    std::string saved_;
    bool active_ = false;
};
