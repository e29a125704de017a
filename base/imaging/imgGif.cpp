// GIF through giflib: the first frame, laid on the logical screen, transparent and uncovered
// pixels white. The frame is read line by line after its size was checked, rather than
// slurped, so a hostile header cannot make giflib reserve gigabytes.
#include <gif_lib.h>

#include <algorithm>
#include <cstring>

#include "base/imaging/imgCodecs.h"

namespace {

struct memoryInput_S {
    const uint8_t* data;
    size_t size;
    size_t pos;
};

// giflib's input callback: copies up to n bytes from the cursor and returns how many, fewer at the
// end of the buffer and 0 once it is used up.
int readMemory(GifFileType* gif, GifByteType* buf, int n) {
    auto* in = static_cast<memoryInput_S*>(gif->UserData);
    if (n <= 0) return 0;
    const size_t k = std::min(size_t(n), in->size - in->pos);
    std::memcpy(buf, in->data + in->pos, k);
    in->pos += k;
    return int(k);
}

// Closes the giflib handle on every return path of imgDecodeGif; a null handle, from a failed
// open, is left alone.
struct gifClose {
    GifFileType* gif;
    ~gifClose() {
        int err = 0;
        if (gif) DGifCloseFile(gif, &err);
    }
};

// A null text from GifErrorString falls back to a generic reason.
std::string gifText(int code) {
    const char* text = GifErrorString(code);
    return text ? text : "cannot be decoded";
}

}  // namespace

bool imgDecodeGif(const uint8_t* data, size_t size, imgImage_C& out, std::string& detail, int64_t maxPixels) {
    memoryInput_S in{data, size, 0};
    int err = 0;
    gifClose closer{DGifOpen(&in, readMemory, &err)};
    GifFileType* gif = closer.gif;
    if (!gif) {
        detail = gifText(err);
        return false;
    }
    int transparent = NO_TRANSPARENT_COLOR;
    // Walks records up to the first image descriptor. A graphics control extension read on the way
    // sets the transparent index, a later one replacing an earlier; other record types are
    // skipped, and reaching the end first means no frame.
    for (;;) {
        GifRecordType type;
        if (DGifGetRecordType(gif, &type) == GIF_ERROR) {
            detail = gifText(gif->Error);
            return false;
        }
        if (type == TERMINATE_RECORD_TYPE) {
            detail = "no picture in the file";
            return false;
        }
        if (type == EXTENSION_RECORD_TYPE) {
            int code = 0;
            GifByteType* ext = nullptr;
            if (DGifGetExtension(gif, &code, &ext) == GIF_ERROR) {
                detail = gifText(gif->Error);
                return false;
            }
            GraphicsControlBlock gcb{};
            if (code == GRAPHICS_EXT_FUNC_CODE && ext && DGifExtensionToGCB(ext[0], ext + 1, &gcb) == GIF_OK)
                transparent = gcb.TransparentColor;
            // Drains the extension's remaining sub-blocks until giflib hands back null, so the
            // next record type is read from the right place.
            while (ext) {
                if (DGifGetExtensionNext(gif, &ext) == GIF_ERROR) {
                    detail = gifText(gif->Error);
                    return false;
                }
            }
            continue;
        }
        if (type != IMAGE_DESC_RECORD_TYPE) continue;
        if (DGifGetImageDesc(gif) == GIF_ERROR) {
            detail = gifText(gif->Error);
            return false;
        }
        break;
    }
    const GifImageDesc& frame = gif->Image;
    // The frame's own colour table wins over the global one.
    const ColorMapObject* map = frame.ColorMap ? frame.ColorMap : gif->SColorMap;
    int width = gif->SWidth, height = gif->SHeight;
    // The screen is then taken to reach the frame's right and bottom edges: Left 10 and Width 100
    // give width 110.
    if (width <= 0 || height <= 0) {  // some writers leave the screen size empty
        width = frame.Left + frame.Width;
        height = frame.Top + frame.Height;
    }
    // The screen is checked against maxPixels and the frame against the default limit, which also
    // bounds the line buffer below.
    if (!imgSizeAllowed(width, height, maxPixels) || !imgSizeAllowed(frame.Width, frame.Height)) {
        detail = "picture size out of range";
        return false;
    }
    if (!map || !map->Colors) {
        detail = "no colour table";
        return false;
    }
    if (!out.Create(width, height)) {
        detail = "out of memory";
        return false;
    }
    // White first, so pixels the frame does not cover and transparent ones stay white.
    out.Fill(imgRgb_S{imgBackdrop, imgBackdrop, imgBackdrop});
    std::vector<GifPixelType> line(size_t(frame.Width));
    // Interlaced rows arrive in four passes: with Height 5, pass one gives row 0, pass two row 4,
    // pass three row 2, pass four rows 1 and 3.
    static const int passStart[] = {0, 4, 2, 1};
    static const int passStep[] = {8, 8, 4, 2};
    const int passes = frame.Interlace ? 4 : 1;
    for (int pass = 0; pass < passes; ++pass) {
        const int start = frame.Interlace ? passStart[pass] : 0;
        const int step = frame.Interlace ? passStep[pass] : 1;
        for (int row = start; row < frame.Height; row += step) {
            if (DGifGetLine(gif, line.data(), frame.Width) == GIF_ERROR) {
                detail = gifText(gif->Error);
                out.Clear();
                return false;
            }
            const int y = frame.Top + row;
            // A line outside the screen has still been read, keeping giflib in step, but is not
            // drawn.
            if (y < 0 || y >= height) continue;
            uint8_t* dst = out.Row(y);
            for (int i = 0; i < frame.Width; ++i) {
                const int x = frame.Left + i;
                const int index = line[size_t(i)];
                // An index beyond the colour table is skipped like a transparent one and leaves
                // the backdrop.
                if (x < 0 || x >= width || index == transparent || index >= map->ColorCount) continue;
                const GifColorType& c = map->Colors[index];
                dst[3 * x] = c.Red;
                dst[3 * x + 1] = c.Green;
                dst[3 * x + 2] = c.Blue;
            }
        }
    }
    return true;
}
