// The POI tip: a balloon-shaped popup next to a POI on the map, showing the POI's page. Links
// clicked in it open in the POI Information pane; the tip keeps its page.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include <wx/popupwin.h>
#include <wx/timer.h>

#include "app/common/logic/poipage/POIPageLink.h"
#include "app/desktop/panes/pages/PoiPageModel.h"

class wxPageView_C;

class CPoiPopupInfoWnd : public wxPopupWindow {
public:
    // showInPane: where the tip's links go.
    CPoiPopupInfoWnd(wxWindow* owner, DesktopPageLinks_C::actions_S links);

    ~CPoiPopupInfoWnd() override;

    // Shows url (the POI's page file, with page's size) in a balloon pointing at anchor (screen
    // coordinates). Showing the same page at the same place again changes nothing. Immediate:
    // at once (as a click on a POI shows it); else after the show delay (PoiTipShowDelayMs).
    void ShowPage(const std::u16string& url, poiTipSize_S content, const poiTipRect_S& anchor,
                  const POIPageContext_S& context, bool immediate = true);
    // Hidden, also a show still waiting for its delay. Leaving the program hides it too.
    void HideTip();
    // Whether the tip shows, or waits to show, a page (the window itself may be hidden while
    // it waits: wxPopupWindow::IsShown).
    bool HasPage() const { return hasPage_; }
    bool IsWaiting() const { return showTimer_.IsRunning(); }
    const poiTipLayout_S& Layout() const { return layout_; }
    wxPageView_C* PageView() const { return view_; }

private:
    void onPaint(wxPaintEvent& event);
    void showNow();
    void onAppActivate(wxActivateEvent& event);

    DesktopPageLinks_C links_;
    POILinkRouter_C router_;
    wxPageView_C* view_ = nullptr;
    poiTipLayout_S layout_;
    std::u16string url_;
    wxTimer showTimer_;
    bool hasPage_ = false;
};
