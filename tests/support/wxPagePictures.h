// The pictures of a page as its engine decoded them, asked through the test's own script: a
// test of a huge picture waits until the page has loaded or given up each picture, then looks
// whether any was decoded larger than a page picture may be.
#pragma once

#include <string>

#include <wx/webview.h>

namespace wxtest {

// True once every picture of the page has loaded or failed.
inline bool pagePicturesDone(wxWebView* web) {
    wxString result;
    return web->RunScript("Array.from(document.images).every(function(i) { return i.complete; }) ? 'yes' : 'no'",
                          &result) &&
           result == "yes";
}

// The addresses of the page's pictures decoded wider or higher than edgePx, separated by blanks;
// empty when there is none.
inline std::string pagePicturesOver(wxWebView* web, int edgePx) {
    wxString result;
    web->RunScript(wxString::Format("Array.from(document.images).filter(function(i) {"
                                    " return i.naturalWidth > %d || i.naturalHeight > %d; })"
                                    ".map(function(i) { return i.src; }).join(' ')",
                                    edgePx, edgePx),
                   &result);
    return result.utf8_string();
}

}  // namespace wxtest
