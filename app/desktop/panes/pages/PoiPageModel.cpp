/*
 * Implements the window-free side of the POI pages. The page environment takes folders, paths and
 * the database from the workspace manager. WritePoiPageFile builds a page and writes it to the
 * next of five rotating files, using one process-wide counter shared by every caller. PlacePoiTip
 * computes the balloon's geometry from the content size, the anchor and the work area.
 * DesktopPageLinks_C turns page links into calls of the actions it was given.
 */
#include "app/desktop/panes/pages/PoiPageModel.h"

#include <algorithm>

#include "app/common/logic/poipage/POIHtmlBuilder.h"
#include "app/common/logic/poipage/POIPageText.h"
#include "app/common/logic/poipage/Rating.h"
#include "base/files/StdioFileEx.h"
#include "base/projectdb/kwnObjMaps.h"
#include "base/projectdb/kwnRecords.h"
#include "base/workspace/IconMgr.h"
#include "base/workspace/PrjWorkspaceMgr.h"

namespace {

// Tip layout, in pixels.
constexpr int marginX = 12;       // body beyond the content, left and right; corner width
constexpr int marginY = 10;       // above and below; corner height
constexpr int tailWidth = 25;
constexpr int tailHeight = 50;
constexpr int anchorOffset = 6;   // the tail's point: right of and below the anchor's corner
constexpr int pageFileCount = 5;

// The next number to hand out, kept in 0 to 4.
int pageFileNumber = 0;

// The extension after the last dot, with A-Z lowered into buffer, which must outlive the returned
// view. Example: "a.b/Photo.JPG" gives "jpg"; "a.b/photo" gives an empty view, because its only
// dot lies in a folder name.
std::u16string_view lowerExt(std::u16string_view path, std::u16string& buffer) {
    const size_t dot = path.rfind(u'.');
    const size_t slash = path.rfind(u'/');
    if (dot == std::u16string_view::npos || (slash != std::u16string_view::npos && dot < slash)) return {};
    buffer.assign(path.substr(dot + 1));
    for (char16_t& c : buffer) {
        if (c >= u'A' && c <= u'Z') c = char16_t(c - u'A' + u'a');
    }
    return buffer;
}

}  // namespace

std::u16string DesktopPageEnv_C::ProgramFolder() const { return mgr_.GetProgramFolder().Str(); }

std::u16string DesktopPageEnv_C::AttachFilePath(std::u16string_view name) const {
    // Without an open project there is no attachment path, so an empty string is returned.
    return mgr_.IsPrjOpen() ? std::u16string(mgr_.GetAttachFilePath(name).Str()) : std::u16string();
}

std::u16string DesktopPageEnv_C::IconPath(std::u16string_view iconName) const {
    if (!mgr_.IsPrjOpen() || iconName.empty()) return {};
    return ProjectIconMgr::GetInstance().GetIconPath(iconName).Str();
}

kwnDB_S* DesktopPageEnv_C::ProjectDB() const {
    kwnPrjDB_S* prj = mgr_.IsPrjOpen() ? mgr_.GetPrjDBHandle() : nullptr;
    // Null unless a project is open and its database handle is open.
    return kwnIsOpen(prj) ? prj->db.get() : nullptr;
}

POIPageContext_S DesktopPageEnv_C::LinkContext(kwnPoiRec_S* poi) const {
    POIPageContext_S context;
    context.db = ProjectDB();
    context.poiId = poi ? poi->id : 0;
    // The folders come in this order: the working attachments, the source attachments, and last
    // the program's resource folder; with no project, only the resource folder.
    if (mgr_.IsPrjOpen()) {
        context.fileFolders.push_back(mgr_.GetWorkAttachFolder().Str());
        context.fileFolders.push_back(mgr_.GetSourceAttachFolder().Str());
    }
    context.fileFolders.push_back(POIPageResPath(ProgramFolder(), {}));
    return context;
}

// Only n from 0 to 9 gives a digit; for example, 3 gives "poiTempFile3.htm".
std::u16string PoiPageFileName(int n) { return u"poiTempFile" + std::u16string(1, char16_t(u'0' + n)) + u".htm"; }

int NextPoiPageFileNumber() {
    const int n = pageFileNumber;
    // Example: returns 4 and sets the counter back to 0.
    pageFileNumber = (pageFileNumber + 1) % pageFileCount;
    return n;
}

void ResetPoiPageFileNumber() { pageFileNumber = 0; }

poiPageFile_S WritePoiPageFile(POIPageEnv_V& env, kwnPoiRec_S* poi, std::u16string_view folder) {
    poiPageFile_S file;
    // The page and its URL are filled before any write, so the caller gets them even when the
    // write fails.
    POIHtmlBuilder_C(env, poi).Build(file.page);
    // The number is taken even when the write then fails, so every call advances the rotation.
    file.path = std::u16string(folder) + PoiPageFileName(NextPoiPageFileNumber());
    file.url = FileUrl(file.path);
    CStdioFileEx out;
    // An empty folder means no project is open; no file is opened.
    if (folder.empty()) {
        file.error = u"No project is open: the page cannot be written.";
    } else if (!out.Open(file.path, CStdioFileEx::modeCreate | CStdioFileEx::modeWrite |
                                        CStdioFileEx::modeWriteUnicode)) {
        file.error = out.GetErrorText();
    } else if (!out.WriteString(file.page) || !out.Close()) {
        file.error = out.GetErrorText();
    }
    return file;
}

poiTipSize_S PoiTipContentSize(std::u16string_view page) {
    // Example: a 500-character page gets 200 x 100; a 501-character page gets 400 x 300.
    return page.size() < 501 ? poiTipSize_S{200, 100} : poiTipSize_S{400, 300};
}

int PoiTipShowDelayMs(bool immediate, bool onScreen) {
    if (immediate) return 0;
    return onScreen ? 20 : 500;
}

// Example: content 200 x 100 gives w 224 and h 120. Take anchor {100,300,132,332} in work area
// {0,0,…}: 100+6+12-224 < 0, so tailLeft; 306 is not below 180, so above. The point is (126,306),
// tail[1] is (12,160), the window is {114,146,338,316}, and the content is {12,10,212,110}.
poiTipLayout_S PlacePoiTip(poiTipSize_S content, const poiTipRect_S& anchor, const poiTipRect_S& workArea) {
    poiTipLayout_S t;
    const int w = content.width + 2 * marginX;
    const int h = content.height + 2 * marginY;
    // Opening left, the body's left edge would sit at anchor.left + 6 + 12 - w; when that passes
    // the work area's left edge, the balloon opens right.
    t.tailLeft = anchor.left + anchorOffset + marginX - w < workArea.left;
    // The space above the tail's point must hold the body, the tail's visible 40 pixels and 20
    // more; otherwise the balloon goes below.
    t.below = anchor.top + anchorOffset - workArea.top < h + tailHeight - marginY + 20;
    // The tail's point lands on a point just inside the anchor, on the side the balloon opens to.
    const poiTipPoint_S at{t.tailLeft ? anchor.right - anchorOffset : anchor.left + anchorOffset,
                           t.below ? anchor.bottom - anchorOffset : anchor.top + anchorOffset};
    const int tailX = t.tailLeft ? marginX : w - marginX;
    const int tailBase = t.tailLeft ? marginX + tailWidth : w - marginX - tailWidth;
    if (!t.below) {
        t.body = {0, 0, w, h};
        t.tail[0] = {tailX, h - marginY};
        t.tail[1] = {tailX, h + tailHeight - marginY};
        t.tail[2] = {tailBase, h - marginY};
    } else {
        t.body = {0, tailHeight, w, h + tailHeight};
        t.tail[0] = {tailX, tailHeight + marginY};
        t.tail[1] = {tailX, marginY};
        t.tail[2] = {tailBase, tailHeight + marginY};
    }
    // The window is placed so that the tail's point, tail[1], lands exactly on the anchor point.
    t.window = {at.x - t.tail[1].x, at.y - t.tail[1].y, 0, 0};
    t.window.right = t.window.left + w;
    t.window.bottom = t.window.top + h + tailHeight;
    t.content = {t.body.left + marginX, t.body.top + marginY, t.body.right - marginX, t.body.bottom - marginY};
    return t;
}

bool DesktopPageLinks_C::IsViewablePicture(std::u16string_view path) {
    std::u16string buffer;
    const std::u16string_view ext = lowerExt(path, buffer);
    return ext == u"png" || ext == u"jpg" || ext == u"jpeg" || ext == u"gif" || ext == u"bmp";
}

bool DesktopPageLinks_C::show(std::u16string_view url) {
    // followHere returns true so the view follows the link itself; otherwise showInPane gets the
    // URL and the view stays put.
    if (actions_.followHere) return true;
    if (actions_.showInPane) actions_.showInPane(url);
    return false;
}

bool DesktopPageLinks_C::OpenWeb(std::u16string_view url) {
    // mailto links are never shown in a view, even when openExternally is not set.
    if (POILinkScheme(url) == u"mailto") {
        if (actions_.openExternally) actions_.openExternally(url);
        return false;
    }
    return show(url);
}

bool DesktopPageLinks_C::OpenFile(std::u16string_view path, std::u16string_view url) {
    // Only viewable pictures are shown in a view; any other file goes to openExternally.
    if (IsViewablePicture(path)) return show(url);
    if (actions_.openExternally) actions_.openExternally(url);
    return false;
}

void DesktopPageLinks_C::Refused(std::u16string_view url) {
    // With no refused action set, a refusal is ignored.
    if (actions_.refused) actions_.refused(url);
}
