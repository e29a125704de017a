// The desktop's side of the POI pages, without windows: the page environment over the
// workspace manager, the page files, the link answers and the POI tip's shape and place.
//
// Page files: each page shown is written to "poiTempFile{n}.htm" in the open project's working
// copy (UTF-16 with a byte-order mark), n taking 0 to 4 in turn across the process, so a file is
// not overwritten before four newer pages were written.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "app/common/logic/poipage/POIPageEnv.h"
#include "app/common/logic/poipage/POIPageLink.h"
#include "app/common/logic/poipage/POIPictureWidth.h"

class PrjWorkspaceMgr_C;
struct kwnPoiRec_S;

class DesktopPageEnv_C : public POIPageEnv_V {
public:
    explicit DesktopPageEnv_C(PrjWorkspaceMgr_C& mgr) : mgr_(mgr) {}
    std::u16string ProgramFolder() const override;
    std::u16string AttachFilePath(std::u16string_view name) const override;
    std::u16string IconPath(std::u16string_view iconName) const override;
    int PictureWidthPx(std::u16string_view path) override { return widths_.WidthPx(path); }
    kwnDB_S* ProjectDB() const override;

    // What links of the POI's page may reach: its records, the attachments, the pictures.
    POIPageContext_S LinkContext(kwnPoiRec_S* poi) const;
    PrjWorkspaceMgr_C& Manager() const { return mgr_; }

private:
    PrjWorkspaceMgr_C& mgr_;
    POIPictureWidths_C widths_;
};

// The page of the POI, written to the next page file of folder (which ends with "/").
struct poiPageFile_S {
    std::u16string page;   // the page text
    std::u16string path;   // the file written (or that failed)
    std::u16string url;    // "file:///..." of the path, also when the write failed
    std::u16string error;  // why the write failed; empty on success
};
poiPageFile_S WritePoiPageFile(POIPageEnv_V& env, kwnPoiRec_S* poi, std::u16string_view folder);
// The name of page file n: "poiTempFile{n}.htm".
std::u16string PoiPageFileName(int n);
// The next page file number, 0 to 4 in turn (shared by every page of the process).
int NextPoiPageFileNumber();
void ResetPoiPageFileNumber();

// The tip's content size for a page: 200 x 100 pixels below 501 characters, else 400 x 300.
struct poiTipSize_S {
    int width;
    int height;
};
poiTipSize_S PoiTipContentSize(std::u16string_view page);

// How long the tip waits before it shows, in ms: 0 when asked to show at once (a click on a
// POI), 20 when the tip is already on the screen (it only moves to another POI), else 500.
int PoiTipShowDelayMs(bool immediate, bool onScreen);

// The balloon of the POI tip: its window, its body and its tail, placed next to the POI.
struct poiTipRect_S {
    int left = 0, top = 0, right = 0, bottom = 0;
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    friend bool operator==(const poiTipRect_S&, const poiTipRect_S&) = default;
};
struct poiTipPoint_S {
    int x = 0, y = 0;
    friend bool operator==(const poiTipPoint_S&, const poiTipPoint_S&) = default;
};
struct poiTipLayout_S {
    poiTipRect_S window;       // screen coordinates; the body and the tail lie inside it
    poiTipRect_S body;         // window coordinates: the rounded body
    poiTipPoint_S tail[3];     // window coordinates: the tail's triangle, its point in [1]
    poiTipRect_S content;      // window coordinates: where the page goes
    bool tailLeft = false;     // the balloon opens to the right of the POI
    bool below = false;        // the balloon lies below the POI
};
// Body: content + 12 pixels on each side and 10 above and below, rounded corners of 12 x 10;
// the tail, 25 pixels wide, reaches 50 pixels from the body to a point 6 pixels inside the
// anchor's corner. The balloon lies above and left of the POI; it opens to the right when its
// body would leave the work area on the left, and lies below the POI when the body and 20
// pixels more do not fit above. anchor and workArea in screen coordinates.
poiTipLayout_S PlacePoiTip(poiTipSize_S content, const poiTipRect_S& anchor, const poiTipRect_S& workArea);

// The desktop's answers to page links. A web link or a picture goes to the view that shows
// pages (followHere: the view itself, else showInPane); mailto links and other files open with
// the desktop's own program for them (openExternally). The program's own record links do
// nothing on the desktop: its pages offer no editing through links.
class DesktopPageLinks_C : public POILinkHandler_V {
public:
    struct actions_S {
        bool followHere = true;
        std::function<void(std::u16string_view url)> showInPane;
        std::function<void(std::u16string_view url)> openExternally;
        std::function<void(std::u16string_view url)> refused;
    };
    explicit DesktopPageLinks_C(actions_S actions) : actions_(std::move(actions)) {}
    bool OpenWeb(std::u16string_view url) override;
    bool OpenFile(std::u16string_view path, std::u16string_view url) override;
    void Refused(std::u16string_view url) override;

    // True for the pictures the web view shows itself.
    static bool IsViewablePicture(std::u16string_view path);

private:
    bool show(std::u16string_view url);
    actions_S actions_;
};
