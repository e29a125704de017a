// A fresh scratch folder for one test, removed with everything in it afterwards. Every test
// that writes files makes its folder here, so no two tests (or two runs of ctest -j) collide.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include "base/vusys/vuText.h"

class testFolder_C {
public:
    // base, when given and a folder, holds the scratch folder instead of the temporary folder.
    explicit testFolder_C(std::string_view tag = "test", const std::filesystem::path& base = {}) {
        std::error_code ec;
        const std::filesystem::path parent =
            !base.empty() && std::filesystem::is_directory(base, ec) ? base : std::filesystem::temp_directory_path();
        std::string pattern = (parent / ("ravlet-" + std::string(tag) + "-XXXXXX")).string();
        if (::mkdtemp(pattern.data()) == nullptr) std::abort();  // no scratch space: nothing can run
        dir_ = pattern;
    }
    ~testFolder_C() {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    testFolder_C(const testFolder_C&) = delete;
    testFolder_C& operator=(const testFolder_C&) = delete;

    const std::filesystem::path& Dir() const { return dir_; }
    // The folder, or a name inside it, as a native (UTF-8) path.
    std::string Native(std::string_view name = {}) const {
        return name.empty() ? dir_.string() : dir_.string() + "/" + std::string(name);
    }
    // The folder with a final "/", as the store writes folders.
    std::u16string Path() const { return vuUtf8ToUtf16(dir_.string() + "/"); }
    // The folder (no final "/"), or a name inside it, as a UTF-16 path.
    std::u16string File(std::string_view name = {}) const { return vuUtf8ToUtf16(Native(name)); }

    // Writes the bytes as they are and returns the file's path.
    std::u16string WriteBytes(std::string_view name, std::string_view bytes) const {
        std::ofstream(Native(name), std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return File(name);
    }
    std::string ReadBytes(std::string_view name) const {
        std::ifstream in(Native(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

private:
    std::filesystem::path dir_;
};
