// Temporary folder trees for the workspace tests (make, fill, list and remove) and the scripted
// document and prompts that stand in for the programs.
#pragma once

#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "base/vusys/vuFileFault.h"
#include "base/vusys/vuText.h"
#include "base/project/PrjPrompts.h"
#include "tests/support/testFolder.h"
#include "tests/support/u8.h"

namespace prjtest {

namespace fs = std::filesystem;

inline std::u16string u16(const std::string& s) { return vuUtf8ToUtf16(s); }
using ::u8;

// A fresh folder removed at the end of the test.
class tempTree {
public:
    tempTree() = default;
    ~tempTree() { vuSetFileFault({}); }
    tempTree(const tempTree&) = delete;
    tempTree& operator=(const tempTree&) = delete;

    const std::string& root() const { return root_; }
    std::string p(const std::string& rel) const { return root_ + "/" + rel; }
    // The folder as the store writes folders: UTF-16 with a final "/".
    std::u16string folder(const std::string& rel) const { return u16(p(rel) + "/"); }
    std::u16string w(const std::string& rel) const { return u16(p(rel)); }

    void write(const std::string& rel, const std::string& text) const {
        fs::create_directories(fs::path(p(rel)).parent_path());
        std::ofstream(p(rel), std::ios::binary) << text;
    }
    std::string read(const std::string& rel) const {
        std::ifstream in(p(rel), std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    bool exists(const std::string& rel) const { return fs::exists(fs::symlink_status(p(rel))); }

    // Every file and folder under rel, relative to it, folders with a final "/".
    std::set<std::string> list(const std::string& rel) const {
        std::set<std::string> out;
        const fs::path base = p(rel);
        std::error_code ec;
        if (!fs::exists(base, ec)) return out;
        for (auto it = fs::recursive_directory_iterator(base, ec); it != fs::recursive_directory_iterator(); ++it) {
            std::string name = it->path().string().substr(base.string().size() + 1);
            if (it->symlink_status().type() == fs::file_type::directory) name += "/";
            out.insert(name);
        }
        return out;
    }

    // The names directly in rel, folders with a final "/".
    std::set<std::string> children(const std::string& rel) const {
        std::set<std::string> out;
        for (const std::string& name : list(rel)) {
            const size_t slash = name.find('/');
            if (slash == std::string::npos || slash + 1 == name.size()) out.insert(name);
        }
        return out;
    }

private:
    testFolder_C folder_{"ws"};
    std::string root_ = folder_.Native();
};

// Fails every file operation of kind op whose path ends with suffix while in scope.
inline vuFileFault_F failOn(vuFileOp_E op, std::string suffix) {
    return [op, suffix](vuFileOp_E o, std::u16string_view path) {
        const std::string p = vuUtf16ToUtf8(path);
        return o == op && p.size() >= suffix.size() && p.compare(p.size() - suffix.size(), suffix.size(), suffix) == 0;
    };
}

// The document's modified mark, as the programs keep it, and how often the views were told.
struct scriptDoc final : PrjDocument_V {
    bool modified = false;
    int updates = 0;      // UpdateAllViews calls
    int closings = 0;     // PrjClosed calls
    bool IsModified() const override { return modified; }
    void SetModifiedFlag(bool m) override { modified = m; }
    void UpdateAllViews(int) override { ++updates; }
    void PrjClosed() override { ++closings; }
};

// Questions get the scripted answer (PrjScriptedPrompts_C); besides its log, the texts are kept
// by kind for the tests to read.
struct scriptPrompts : PrjScriptedPrompts_C {
    std::vector<std::string> asked, shown;  // questions; information and error texts
    std::vector<std::u16string> errors;     // error texts only
    answer_E Ask(const question_S& q) override {
        if (q.buttons == buttonsOk) {
            shown.push_back(vuUtf16ToUtf8(q.text));
            if (q.icon == iconError) errors.emplace_back(q.text);
        } else {
            asked.push_back(vuUtf16ToUtf8(q.text));
        }
        return PrjScriptedPrompts_C::Ask(q);
    }
};

}  // namespace prjtest
