// Files for the XML layer's tests, built from bytes in a scratch folder of their own.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "base/vusys/vuText.h"
#include "tests/support/testFolder.h"

class vuXmlScratch_C {
public:
    // Writes bytes as they are and returns the file's path.
    std::u16string WriteBytes(const std::string& name, const std::string& bytes) const {
        const std::string path = folder_ + "/" + name;
        std::ofstream(path, std::ios::binary) << bytes;
        return vuUtf8ToUtf16(path);
    }
    // Writes FF FE and the text as UTF-16LE, unchanged (no line-end translation).
    std::u16string WriteUtf16(const std::string& name, std::u16string_view text,
                              bool withBom = true) const {
        return WriteBytes(name, Utf16Bytes(text, withBom));
    }
    static std::string Utf16Bytes(std::u16string_view text, bool withBom = true) {
        std::string bytes = withBom ? std::string("\xFF\xFE") : std::string();
        for (char16_t c : text) {
            bytes.push_back(static_cast<char>(c & 0xFF));
            bytes.push_back(static_cast<char>(c >> 8));
        }
        return bytes;
    }
    static std::string ReadBytes(const std::u16string& path) {
        std::ifstream in(vuUtf16ToUtf8(path), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    const std::string& Folder() const { return folder_; }

private:
    testFolder_C scratch_{"vuxml"};
    std::string folder_ = scratch_.Native();
};
