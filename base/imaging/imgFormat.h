// Image file formats: the identifiers the project store uses for them, the one table from file
// extension to format, and recognition by content.
//
// Formats and what this layer does with them:
//   id  format                    extensions      decode  encode
//   0   unknown                   anything else   -       -
//   1   BMP                       bmp             yes     yes (24-bit, uncompressed)
//   2   GIF                       gif             yes     -   (first frame)
//   3   JPEG                      jpg jpeg        yes     yes (baseline)
//   4   PNG                       png             yes     yes
//   5   ICO                       ico             -       -
//   6   TIFF                      tiff tif        yes     yes (LZW)
//   7   TGA                       tga             -       -
//   8   PCX                       pcx             -       -
//   9   WBMP                      wbmp            -       -
//   10  WMF                       wmf emf         -       -
//   11  JPEG 2000 file (JP2)      jp2 j2k         yes     yes (lossless)
//   12  JPEG 2000 code stream     jpc j2c         yes     yes (lossless)
//   13  PGX                       pgx             -       -
//   14  PNM                       pnm pgm ppm     -       -
//   15  RAS                       ras             -       -
// A format without a decoder "cannot be decoded", as an unknown one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

enum class imgFormat_E : int {
    Unknown = 0,
    Bmp = 1,
    Gif = 2,
    Jpeg = 3,
    Png = 4,
    Ico = 5,
    Tiff = 6,
    Tga = 7,
    Pcx = 8,
    Wbmp = 9,
    Wmf = 10,
    Jp2 = 11,
    J2k = 12,
    Pgx = 13,
    Pnm = 14,
    Ras = 15,
};

// The format identifier of a file extension given without its dot, compared after folding
// A-Z to a-z; 0 when unknown.
int ImageTypeFromExt(std::u16string_view ext);
inline imgFormat_E imgFormatFromExt(std::u16string_view ext) { return imgFormat_E(ImageTypeFromExt(ext)); }
// The format of a file or folder name by its extension (after the name's last dot), as above.
imgFormat_E imgFormatOfFileName(std::u16string_view name);

// The format the first bytes of a file show (Unknown when none of the decodable ones).
// Thirty-two bytes are enough for every signature.
imgFormat_E imgSniffFormat(const uint8_t* bytes, size_t size);

bool imgCanDecode(imgFormat_E format);
bool imgCanEncode(imgFormat_E format);
