/*
 * Maps file extensions to format identifiers through one table, recognises decodable formats by
 * their leading bytes, and says which formats this layer decodes and encodes. Every name lookup
 * goes through ImageTypeFromExt, so imgFormatFromExt and imgFormatOfFileName always agree;
 * sniffing by content does not use the table.
 */
#include "base/imaging/imgFormat.h"

#include <cstring>

#include "base/vusys/vuPath.h"
#include "base/vusys/vuText.h"

namespace {

struct extFormat_S {
    const char16_t* ext;  // lower case, no dot
    imgFormat_E format;
};

// Several extensions map to one format (jpg and jpeg both give Jpeg); the scan in ImageTypeFromExt
// stops at the first match.
constexpr extFormat_S extTable[] = {
    {u"bmp", imgFormat_E::Bmp},   {u"gif", imgFormat_E::Gif},  {u"jpg", imgFormat_E::Jpeg},
    {u"jpeg", imgFormat_E::Jpeg}, {u"png", imgFormat_E::Png},  {u"ico", imgFormat_E::Ico},
    {u"tiff", imgFormat_E::Tiff}, {u"tif", imgFormat_E::Tiff}, {u"tga", imgFormat_E::Tga},
    {u"pcx", imgFormat_E::Pcx},   {u"wbmp", imgFormat_E::Wbmp}, {u"wmf", imgFormat_E::Wmf},
    {u"emf", imgFormat_E::Wmf},   {u"jp2", imgFormat_E::Jp2},  {u"j2k", imgFormat_E::Jp2},
    {u"jpc", imgFormat_E::J2k},   {u"j2c", imgFormat_E::J2k},  {u"pgx", imgFormat_E::Pgx},
    {u"pnm", imgFormat_E::Pnm},   {u"pgm", imgFormat_E::Pnm},  {u"ppm", imgFormat_E::Pnm},
    {u"ras", imgFormat_E::Ras},
};

// The size test comes first, so memcmp never reads past a buffer shorter than the signature.
bool startsWith(const uint8_t* bytes, size_t size, const void* magic, size_t magicSize) {
    return size >= magicSize && std::memcmp(bytes, magic, magicSize) == 0;
}

}  // namespace

int ImageTypeFromExt(std::u16string_view ext) {
    for (const extFormat_S& e : extTable) {
        if (vuWcsEqual(ext, e.ext, true)) return int(e.format);
    }
    return 0;
}

imgFormat_E imgFormatOfFileName(std::u16string_view name) {
    std::u16string_view ext = SplitFilePath(name).ext;
    // The extension SplitFilePath gives still starts with its dot; a name without an extension
    // gives an empty one and so Unknown.
    if (!ext.empty()) ext.remove_prefix(1);  // the dot
    return imgFormatFromExt(ext);
}

imgFormat_E imgSniffFormat(const uint8_t* bytes, size_t size) {
    static const uint8_t jpeg[] = {0xFF, 0xD8, 0xFF};
    static const uint8_t png[] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    static const uint8_t jp2[] = {0, 0, 0, 0x0C, 'j', 'P', ' ', ' ', 0x0D, 0x0A, 0x87, 0x0A};
    static const uint8_t j2k[] = {0xFF, 0x4F, 0xFF, 0x51};
    if (startsWith(bytes, size, jpeg, sizeof jpeg)) return imgFormat_E::Jpeg;
    if (startsWith(bytes, size, png, sizeof png)) return imgFormat_E::Png;
    if (startsWith(bytes, size, "GIF87a", 6) || startsWith(bytes, size, "GIF89a", 6)) return imgFormat_E::Gif;
    if (startsWith(bytes, size, "II*\0", 4) || startsWith(bytes, size, "MM\0*", 4)) return imgFormat_E::Tiff;
    if (startsWith(bytes, size, jp2, sizeof jp2)) return imgFormat_E::Jp2;
    if (startsWith(bytes, size, j2k, sizeof j2k)) return imgFormat_E::J2k;
    // BMP needs 18 bytes besides its two-letter mark, so a short text that merely begins with
    // those letters stays Unknown.
    if (startsWith(bytes, size, "BM", 2) && size >= 18) return imgFormat_E::Bmp;
    return imgFormat_E::Unknown;
}

bool imgCanDecode(imgFormat_E format) {
    switch (format) {
        case imgFormat_E::Bmp:
        case imgFormat_E::Gif:
        case imgFormat_E::Jpeg:
        case imgFormat_E::Png:
        case imgFormat_E::Tiff:
        case imgFormat_E::Jp2:
        case imgFormat_E::J2k:
            return true;
        default:
            return false;
    }
}

// Every decodable format but GIF can be encoded, six in all.
bool imgCanEncode(imgFormat_E format) { return imgCanDecode(format) && format != imgFormat_E::Gif; }
