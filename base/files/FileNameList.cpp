/*
 * Keeps file name entries in a vector; a bad index makes setters do nothing and getters return an
 * empty string or -1.
 */
#include "base/files/FileNameList.h"

int FileNameList::Add(std::u16string_view name, std::u16string_view ext) {
    // Room starts at 32 and then doubles: the 33rd Add reserves 64.
    if (entries_.size() == entries_.capacity())
        entries_.reserve(entries_.empty() ? 32 : entries_.size() * 2);
    FileName_S& e = entries_.emplace_back();
    e.name = name;
    e.ext = ext;
    return GetCount() - 1;
}

void FileNameList::Set(int i, std::u16string_view name, std::u16string_view ext) {
    if (!isIndex(i)) return;
    entries_[i].name = name;
    entries_[i].ext = ext;
}

vuWString_C FileNameList::GetName(int i) const { return isIndex(i) ? entries_[i].name : vuWString_C(); }
vuWString_C FileNameList::GetExt(int i) const { return isIndex(i) ? entries_[i].ext : vuWString_C(); }
int FileNameList::GetState(int i) const { return isIndex(i) ? entries_[i].state : -1; }

void FileNameList::SetState(int i, int state) {
    if (isIndex(i)) entries_[i].state = state;
}

void FileNameList::Reset(int n) {
    // Swapping with an empty vector releases the storage, which clear() would keep.
    std::vector<FileName_S>().swap(entries_);
    if (n > 0) entries_.reserve(static_cast<size_t>(n));
}
