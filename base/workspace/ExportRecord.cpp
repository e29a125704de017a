/*
 * Writes and reads back the export record, which holds the archive's path as UTF-8 in a file
 * inside the staging folder and is read later to remove leftover temporary archives.
 */
#include "base/workspace/ExportRecord.h"

#include <cstdio>

#include "base/archive/ZipWriter.h"
#include "base/files/FolderUtil.h"
#include "base/vusys/vuFd.h"
#include "base/vusys/vuPath.h"
#include "base/vusys/vuText.h"

namespace {

constexpr char16_t exportRecordName[] = u"archive";
constexpr size_t maxRecordBytes = 64 * 1024;

}  // namespace

bool prjWriteExportRecord(std::u16string_view stagingFolder, std::u16string_view archivePath, std::u16string& errorText) {
    return WriteFileAtomically(JoinPath(stagingFolder, exportRecordName, false), vuUtf16ToUtf8(archivePath), errorText);
}

void prjRemoveStaleExportFiles(const vuWString_C& stagingFolder) {
    std::u16string ignored;  // no record: nothing to clean up
    std::FILE* f = vuOpenRegularFileStream(JoinPath(stagingFolder, exportRecordName, false), ignored);
    if (!f) return;
    std::string bytes(maxRecordBytes, '\0');
    bytes.resize(std::fread(bytes.data(), 1, bytes.size(), f));
    std::fclose(f);
    // A read that fills the whole 64 KiB buffer may be cut short, so it is refused, as are an
    // empty record and one holding a NUL.
    if (bytes.empty() || bytes.size() >= maxRecordBytes || bytes.find('\0') != std::string::npos) return;
    RemoveStaleArchiveTemps(vuUtf8ToUtf16(bytes));
}
