// FileNameList: the lists of file names that the workspace keeps for a project (map images,
// attached files, icons) and that the folder listings fill.
//
// Entry fields:
//   name   file name or file title, as the list's owner decides (images and icons: the title;
//          attached files: the full name)
//   ext    extension with its dot; empty when the name has none
//   state  set by the owner: 0 in the source folder, 1 added since the last save (file in the
//          working copy), 2 removed since the last save (file still in the source folder).
//          A new entry starts at 0 until its owner sets it.
#pragma once

#include <vector>

#include "base/vusys/vuWString.h"

// The entry states above, with the values every list has always used.
enum FileState_E : int {
    fileInSource = 0,  // the file is in the source (saved) folder
    fileAdded = 1,     // added since the last save; the file is in the working copy
    fileRemoved = 2,   // removed since the last save; the file is still in the source folder
};

struct FileName_S {
    vuWString_C name;  // title or full file name
    vuWString_C ext;   // ".jpg"; empty for none
    int state = fileInSource;  // a FileState_E; owned by the caller
};

class FileNameList {
public:
    // Appends an entry (state 0) and returns its index. Room grows to 32 entries when the list
    // was empty, else to twice its count.
    int Add(std::u16string_view name, std::u16string_view ext);
    // Replaces name and extension of entry i and keeps its state; nothing for a bad index.
    void Set(int i, std::u16string_view name, std::u16string_view ext);
    // Copies; empty for an index out of range.
    vuWString_C GetName(int i) const;
    vuWString_C GetExt(int i) const;
    // -1 for an index out of range.
    int GetState(int i) const;
    void SetState(int i, int state);
    // Frees every entry and leaves room for n (count 0).
    void Reset(int n);
    void Clear() { Reset(0); }
    int GetCount() const { return static_cast<int>(entries_.size()); }

private:
    bool isIndex(int i) const { return i >= 0 && i < GetCount(); }
    std::vector<FileName_S> entries_;
};
