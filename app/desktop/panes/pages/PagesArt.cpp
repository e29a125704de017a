/*
 * Loads the page panes' tool pictures from PNG data compiled into the program. It stacks a tool
 * bar over a page view and ties the Back and Forward tools to the view's history. It shows the
 * link under the pointer in the frame's status bar. It also keeps the one replaceable launcher for
 * links opened outside the program.
 */
#include "app/desktop/panes/pages/PagesArt.h"

#include <string>
#include <wx/vector.h>

#include <wx/frame.h>
#include <wx/image.h>
#include <wx/imagpng.h>
#include <wx/mstream.h>
#include <wx/sizer.h>
#include <wx/toolbar.h>
#include <wx/utils.h>

#include "app/common/logic/EmbeddedFile.h"
#include "app/common/wxgui/wxPageView.h"
#include "app/desktop/logic/DesktopCommandIds.h"
#include "base/settings/vuWxText.h"

namespace pagesPictures {
// The embedded file of that name; load treats a null result as a missing picture.
const ravletEmbedded_S* Find(const char* name);
}

namespace {

wxBitmap load(const std::string& file) {
    const ravletEmbedded_S* e = pagesPictures::Find(file.c_str());
    if (!e) return {};
    // Registers the PNG handler on first use, and only if no PNG handler exists yet.
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxImage::AddHandler(new wxPNGHandler);
    wxMemoryInputStream in(e->data, e->size);
    wxImage image(in, wxBITMAP_TYPE_PNG);
    // A missing or unreadable picture gives an invalid bitmap, which PagesToolPicture leaves out.
    return image.IsOk() ? wxBitmap(image) : wxBitmap();
}

}  // namespace

wxBitmapBundle PagesToolPicture(const char* name) {
    // Example: "back" tries "back-16.png" and "back-32.png"; the bundle holds whichever of them
    // load, and it is empty if neither does.
    wxVector<wxBitmap> sizes;
    for (const char* size : {"-16.png", "-32.png"}) {
        const wxBitmap b = load(std::string(name) + size);
        if (b.IsOk()) sizes.push_back(b);
    }
    return sizes.empty() ? wxBitmapBundle() : wxBitmapBundle::FromBitmaps(sizes);
}

void StackToolsOverPage(wxWindow* pane, wxToolBar* tools, wxPageView_C* page) {
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(tools, wxSizerFlags().Expand());
    // The page takes all the height left under the bar, with a 2-pixel border.
    sizer->Add(page, wxSizerFlags(1).Expand().Border(wxALL, 2));
    pane->SetSizer(sizer);
    BindHistoryTools(tools, page);
}

void BindHistoryTools(wxToolBar* tools, wxPageView_C* page) {
    // The handlers keep the raw page pointer, so the page must live as long as the bar can send
    // these events.
    tools->Bind(wxEVT_TOOL, [page](wxCommandEvent&) { page->GoBack(); }, cmdBrowserBack);
    tools->Bind(wxEVT_TOOL, [page](wxCommandEvent&) { page->GoForward(); }, cmdBrowserForward);
    // Update-UI events re-check the history each time, so the tools enable and disable as the page
    // navigates.
    tools->Bind(wxEVT_UPDATE_UI, [page](wxUpdateUIEvent& e) { e.Enable(page->CanGoBack()); }, cmdBrowserBack);
    tools->Bind(wxEVT_UPDATE_UI, [page](wxUpdateUIEvent& e) { e.Enable(page->CanGoForward()); }, cmdBrowserForward);
}

void ShowLinksInStatusBar(wxPageView_C* page) {
    page->onLinkHover = [page](std::u16string_view url) {
        // The frame is looked up on each hover; with no frame or no status bar, nothing is shown.
        auto* frame = dynamic_cast<wxFrame*>(wxGetTopLevelParent(page));
        if (frame && frame->GetStatusBar()) frame->SetStatusText(vuToWxString(url), 0);
    };
}

pagesLauncher_F& PagesLauncher() {
    // A function-local static, created on first use; callers may assign another function to it
    // through the returned reference.
    static pagesLauncher_F launcher = [](std::u16string_view url) { wxLaunchDefaultBrowser(vuToWxString(url)); };
    return launcher;
}

void PagesOpenOutside(std::u16string_view url) {
    // An emptied launcher makes this do nothing.
    if (PagesLauncher()) PagesLauncher()(url);
}
