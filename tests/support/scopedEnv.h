// Sets an environment variable for one scope and puts the old value back.
#pragma once

#include <stdlib.h>

#include <optional>
#include <string>

class scopedEnv {
public:
    // value null: the variable is removed for the scope.
    scopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) ::setenv(name, value, 1); else ::unsetenv(name);
    }
    ~scopedEnv() {
        if (old_) ::setenv(name_.c_str(), old_->c_str(), 1); else ::unsetenv(name_.c_str());
    }
    scopedEnv(const scopedEnv&) = delete;
    scopedEnv& operator=(const scopedEnv&) = delete;

private:
    std::string name_;
    std::optional<std::string> old_;
};
