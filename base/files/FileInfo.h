// CFileInfo and CFileInfoArray: the files and folders found by listing a folder, kept in the
// order the caller asks for.
//
// Listings never follow symbolic links: a link is reported as an item of its own (attribute
// attrLink), never as the folder or file it points to, and a recursive listing never enters it.
// Names that are not valid UTF-8 cannot be written as UTF-16 paths that lead back to the same
// item, so listings leave them out.
#pragma once

#include <atomic>
#include <cstdint>
#include <string_view>
#include <vector>

#include "base/vusys/vuFatal.h"
#include "base/vusys/vuWString.h"

// What a folder walk reports for one entry.
struct FileFindRecord_S {
    std::u16string name;      // entry name, no folder
    uint32_t attributes = 0;  // CFileInfo::attr* bits
    uint64_t size = 0;        // bytes; 0 for folders and links
};

class CFileInfo {
public:
    // Attribute bits, with the values the Windows programs used.
    static constexpr uint32_t attrDirectory = 0x10;  // a real folder (never a link to one)
    static constexpr uint32_t attrNormal = 0x80;     // a file
    static constexpr uint32_t attrLink = 0x400;      // a symbolic link, whatever it points to
    static constexpr uint32_t attrNotSet = 0xFFFFFFFF;

    CFileInfo() = default;
    // path = folder (ending with "/") + the found name.
    void Create(const FileFindRecord_S& record, std::u16string_view folder, int userValue);
    // Looks the path up (links not followed). False, and the object unchanged, when nothing is
    // there.
    bool Create(std::u16string_view path, int userValue);

    const vuWString_C& GetFilePath() const { return path_; }
    vuWString_C GetFileDrive() const { return vuWString_C(); }  // Linux paths have no drive
    vuWString_C GetFileDir() const;    // folder part with its final "/"
    vuWString_C GetFileTitle() const;  // name without extension
    vuWString_C GetFileExt() const;    // extension with its dot; empty for none
    vuWString_C GetFileNameOf() const; // title and extension
    uint32_t GetAttributes() const { return attributes_; }
    bool IsDirectory() const { return attributes_ != attrNotSet && (attributes_ & attrDirectory); }
    uint64_t GetLength() const { return size_; }
    int GetUserValue() const { return userValue_; }

private:
    int userValue_ = 0;                // given by the creator; 0 in this program
    vuWString_C path_;                 // full path; empty until created
    uint32_t attributes_ = attrNotSet; // attr* bits
    uint64_t size_ = 0;                // bytes
    uint64_t creationTime_ = 0;        // file times are never filled
    uint64_t lastAccessTime_ = 0;
    uint64_t lastWriteTime_ = 0;
};

class CFileInfoArray {
public:
    enum sortOrder_E {
        noSort = 0,
        sizeAscending = 2,   // before the first element whose size is not smaller
        sizeDescending = 3,  // before the first element whose size is not larger
        pathAscending = 4,   // before the first element whose path is not smaller (IsStringLess)
        pathDescending = 5,  // before the first element whose path is not larger
    };

    virtual ~CFileInfoArray() = default;

    // Lists folder (which should end with "/"; one is added when missing). Pass 1 walks every
    // entry: folders are added when includeFolders is set (counting them in *counter when
    // given) and walked again with the same arguments when recurse is set. Pass 2 adds every
    // entry that is not a folder and whose name matches mask ("*" any run, "?" any one
    // character, A-Z matching a-z as on the Windows side, so "*.bwm" finds "MAP.BWM"). Both
    // passes stop once *abort is non-zero. A folder that cannot be read adds nothing.
    // Returns the number of elements added.
    int AddDir(std::u16string_view folder, std::u16string_view mask, bool recurse, int sortOrder,
               bool includeFolders, const std::atomic<int>* abort = nullptr,
               std::atomic<long>* counter = nullptr);
    // Inserts one element at the place its sort order gives; any other order appends.
    // Returns its index.
    virtual int AddFileInfo(const CFileInfo& info, int sortOrder);

    int GetSize() const { return static_cast<int>(items_.size()); }
    // i must be 0..GetSize() - 1.
    const CFileInfo& GetAt(int i) const {
        VU_ASSERT(i >= 0 && static_cast<size_t>(i) < items_.size());
        return items_[static_cast<size_t>(i)];
    }
    const CFileInfo& operator[](int i) const { return GetAt(i); }
    void RemoveAll() { items_.clear(); }

private:
    std::vector<CFileInfo> items_;
};

// Code-unit order (no case folding, no locale): "A" < "B" < "a".
bool IsStringLess(std::u16string_view a, std::u16string_view b);
bool IsStringGreater(std::u16string_view a, std::u16string_view b);
// True when name matches a listing mask as AddDir describes.
bool FileMaskMatches(std::u16string_view mask, std::u16string_view name);
