// Fakes of the tile viewer's loader and canvas: the loader hands out bitmaps of the sizes a
// test gives per file name and counts its calls; the canvas writes each call as a line.
#pragma once

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/handheld/tileview/TileImage.h"
#include "base/imaging/imgCodec.h"
#include "base/vusys/vuText.h"

class fakeBitmap_C : public TileBitmap_V {
public:
    fakeBitmap_C(std::string name, int w, int h) : name_(std::move(name)), w_(w), h_(h) {}
    int Width() const override { return w_; }
    int Height() const override { return h_; }
    const std::string& Name() const { return name_; }

private:
    std::string name_;
    int w_, h_;
};

class fakeLoader_C : public TileLoader_V {
public:
    struct size_S {
        int w, h;
    };
    // Files (by their last path part) that load; every other file fails.
    std::map<std::string, size_S> files;
    std::vector<std::string> loads;  // every call, in order

    std::unique_ptr<TileBitmap_V> Load(std::u16string_view path) override {
        std::string p = vuUtf16ToUtf8(path);
        std::string name = p.substr(p.rfind('/') + 1);
        loads.push_back(name);
        auto f = files.find(name);
        if (f == files.end()) return nullptr;
        return std::make_unique<fakeBitmap_C>(name, f->second.w, f->second.h);
    }
    int LoadsOf(const std::string& name) const {
        int n = 0;
        for (const std::string& l : loads) n += l == name;
        return n;
    }
};

// Decodes real files with the imaging layer; the bitmap keeps the file name and real size.
class imagingLoader_C : public TileLoader_V {
public:
    std::vector<std::string> loads;
    std::unique_ptr<TileBitmap_V> Load(std::u16string_view path) override {
        std::string p = vuUtf16ToUtf8(path);
        loads.push_back(p.substr(p.rfind('/') + 1));
        imgImage_C picture;
        std::u16string error;
        if (!imgLoadFile(path, picture, error)) return nullptr;
        return std::make_unique<fakeBitmap_C>(loads.back(), picture.Width(), picture.Height());
    }
};

class recordingCanvas_C : public TileCanvas_V {
public:
    std::vector<std::string> ops;

    void FillRect(int x, int y, int w, int h, tileRgb_S c) override {
        ops.push_back(fmt("fill %d %d %d %d #%02x%02x%02x", x, y, w, h, c.r, c.g, c.b));
    }
    void StretchBitmap(const TileBitmap_V& b, int sx, int sy, int sw, int sh, int dx, int dy, int dw,
                       int dh) override {
        // The viewer promises a source inside the bitmap.
        if (sx < 0 || sy < 0 || sw < 1 || sh < 1 || sx + sw > b.Width() || sy + sh > b.Height())
            ops.push_back("BAD SOURCE");
        ops.push_back(static_cast<const fakeBitmap_C&>(b).Name() +
                      fmt(" %d %d %d %d -> %d %d %d %d", sx, sy, sw, sh, dx, dy, dw, dh));
    }
    void DrawLines(const pxPoint_S* p, int n, tileRgb_S c) override {
        std::string s = fmt("lines #%02x%02x%02x", c.r, c.g, c.b);
        for (int i = 0; i < n; ++i) s += fmt(" %d,%d", p[i].x, p[i].y);
        ops.push_back(s);
    }

private:
    template <typename... A>
    static std::string fmt(const char* f, A... a) {
        char buf[200];
        std::snprintf(buf, sizeof buf, f, a...);
        return buf;
    }
};
