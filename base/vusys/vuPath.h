// Path tests and path-string helpers. The separator is "/"; folder strings end with "/".
#pragma once

#include <string>
#include <string_view>

class vuWString_C;

class vuPath_C {
public:
    explicit vuPath_C(std::u16string_view path) : path_(path) {}
    // True when the path names an existing folder (links are not followed).
    bool IsFolder() const;
    // True when the path names an existing item that is not a folder.
    bool IsFile() const;
    // -1 when the path is not a file, otherwise the characters up to and including the last "/".
    int FolderPartLength() const;
    static constexpr char16_t separator = u'/';

private:
    std::u16string path_;
};

bool vuFileExists(std::u16string_view path);
bool vuFolderExists(std::u16string_view path);
// The same through symbolic links, for what a person names (a workspace, a storage card, a
// file picked to attach): true when the path, or what its links lead to, is a folder or a
// regular file. The store's own walks keep the two above, which never follow a link.
bool vuFolderExistsFollowingLinks(std::u16string_view path);
bool vuRegularFileExistsFollowingLinks(std::u16string_view path);
// Appends component and "/" to path; returns its text.
const char16_t* vuPathAppendDir(std::u16string_view component, vuWString_C& path);
// remove = 1: drops one trailing "/"; remove = 0: adds one when missing. Empty stays empty.
void vuPathSetTrailingSlash(int remove, vuWString_C& path);

// The native (UTF-8) form of a UTF-16 path, for the C library and std::filesystem.
std::string vuNativePath(std::u16string_view path);

// The parts of a path: folder (up to and including the last "/"), title and extension (from
// the last "." of the name, with the dot). Leading dots belong to the title, so ".hidden" has
// no extension; "a." has the extension ".". Views into the given text.
struct FilePathParts_S {
    std::u16string_view dir;
    std::u16string_view title;
    std::u16string_view ext;
};
FilePathParts_S SplitFilePath(std::u16string_view path);
