/*
 * Puts each CMainAreaMapWnd behind the document's view interface. docMapView_C forwards calls to
 * the window's mainMapView_C and refreshes the window after calls that change the picture.
 * mapViewFactory_C owns one docMapView_C per window in views_, while the windows are children of
 * area_ and end through Destroy. At most one window sits in the area's sizer at a time:
 * ShowMapView adds the shown one and detaches the others. The two views commands flip flags in the
 * environment's ViewOptions through a member pointer.
 */
#include "app/desktop/mapview/mapViewFactory.h"

#include <wx/sizer.h>
#include <wx/utils.h>

#include <algorithm>
#include <memory>
#include <utility>

#include "app/desktop/logic/DesktopCommandIds.h"
#include "app/desktop/mapview/mapViewEnv.h"
#include "base/settings/vuWxText.h"

void docMapView_C::ResetView() {
    View().ResetView();
    // The window's current client size is handed to the model after its reset, so its viewport
    // works with the real size before the repaint.
    const wxSize s = w_->GetClientSize();
    View().OnSize(s.x, s.y);
    w_->Refresh();
}

DocViewPlace_S docMapView_C::GetPlace() const {
    // A place is the zoom plus the centre of the visible rectangle, which is the image point at
    // the client's centre.
    const mvRect_S& visible = View().Viewport().GetVisibleRect();
    return {View().Viewport().GetZoom(), visible.CenterX(), visible.CenterY()};
}

void docMapView_C::SetPlace(const DocViewPlace_S& place) {
    // The zoom is set first, so the centre given afterwards is the one that remains.
    View().SetZoom(place.zoom);
    View().CenterOn({place.centreX, place.centreY});
}

bool docMapView_C::LoadMapImage(std::u16string_view path) {
    // The window is refreshed whether or not the load succeeded, so it shows whatever the model
    // now holds.
    const bool ok = View().Image().LoadMapImage(path);
    w_->Refresh();
    return ok;
}

void docMapView_C::CreateGlobalImage() {
    View().CreateGlobalImage();
    w_->Refresh();
}

void docMapView_C::OnUpdate(int what) { View().OnDocChange(what); }


// The window runs the command (it also sets its cursor for the mode the command arms); only
// the window itself is asked, so the command does not come back up to the frame.
bool docMapView_C::OnCommand(int id) {
    // A command the model does not claim returns false, so the caller can offer it elsewhere.
    if (!View().GetCommandState(id).handled) return false;
    wxCommandEvent event(wxEVT_MENU, id);
    w_->ProcessWindowEventLocally(event);
    return true;
}

bool docMapView_C::OnUpdateCommand(int id, cmdState_S& state) {
    // The model's state is copied only when it handles the command; otherwise state is left
    // untouched.
    const mapCmdState_S s = View().GetCommandState(id);
    if (!s.handled) return false;
    state = cmdState_S{s.enabled, s.checked};
    return true;
}

DocMapView_V* mapViewFactory_C::CreateMapView(std::u16string_view title) {
    // The window is a child of area_ and stays hidden until ShowMapView. views_ holds only the
    // wrapper.
    auto* w = new CMainAreaMapWnd(area_, env_);
    w->SetIconLookup(icons_);
    w->SetName(vuToWxString(title));
    w->Hide();
    views_.push_back(std::make_unique<docMapView_C>(w));
    return views_.back().get();
}

void mapViewFactory_C::ShowMapView(DocMapView_V* view) {
    wxSizer* sizer = area_->GetSizer();
    // The sizer is made on the first show if the area has none.
    if (!sizer) {
        sizer = new wxBoxSizer(wxVERTICAL);
        area_->SetSizer(sizer);
    }
    // The GetItem checks keep repeated shows from adding a window twice. A null view hides and
    // detaches every window.
    for (const auto& v : views_) {
        CMainAreaMapWnd* w = v->Window();
        const bool shown = v.get() == view;
        if (shown && !sizer->GetItem(w)) sizer->Add(w, 1, wxEXPAND);
        if (!shown && sizer->GetItem(w)) sizer->Detach(w);
        w->Show(shown);
    }
    // Layout runs before the client size is read, so the size is the new one.
    area_->Layout();
    if (auto* v = static_cast<docMapView_C*>(view)) {
        CMainAreaMapWnd* w = v->Window();
        const wxSize s = w->GetClientSize();
        v->View().OnSize(s.x, s.y);
        // The pointer is passed on only while it lies inside the client rectangle; otherwise the
        // model receives null.
        const wxPoint at = w->ScreenToClient(wxGetMousePosition());
        const mvPoint_S pointer{at.x, at.y};
        v->View().Location().ShowLocationTextAfterSwitch(wxRect(s).Contains(at) ? &pointer : nullptr);
    } else if (env_) {
        env_->Panes().Status().SetLocationText(u"");
    }
}

void mapViewFactory_C::DestroyMapView(DocMapView_V* view) {
    auto it = std::find_if(views_.begin(), views_.end(), [view](const auto& v) { return v.get() == view; });
    if (it == views_.end()) return;
    // The wrapper is moved out before the erase, so its window can still be reached for the detach
    // and the destroy. Detaching comes first, so the sizer never refers to a destroyed window.
    const std::unique_ptr<docMapView_C> v = std::move(*it);
    views_.erase(it);
    if (wxSizer* sizer = area_->GetSizer()) sizer->Detach(v->Window());
    v->Window()->Destroy();
}

DocMapView_V* mapViewFactory_C::ViewOf(const AreaMapWnd_V* model) const {
    // A null model matches no view.
    for (const auto& v : views_)
        if (model && &v->View() == model) return v.get();
    return nullptr;
}

namespace {

// The option a views command toggles; none for other commands.
bool ViewOptions_S::*optionOf(int id) {
    // A null result marks commands that are not view-option toggles.
    switch (id) {
        case cmdMapShowExternalPOI: return &ViewOptions_S::showExternalPOI;
        case cmdMapShowPOIInfoTip: return &ViewOptions_S::showPOIInfoTip;
        default: return nullptr;
    }
}

}  // namespace

bool mapViewFactory_C::OnViewsCommand(int id) {
    bool ViewOptions_S::*option = optionOf(id);
    if (!option || !env_) return false;
    ViewOptions_S& options = env_->ViewOptions();
    options.*option = !(options.*option);
    return true;
}

bool mapViewFactory_C::OnUpdateViewsCommand(int id, cmdState_S& state) {
    bool ViewOptions_S::*option = optionOf(id);
    if (!option || !env_) return false;
    // A toggle is always enabled, and it is checked while its flag is set.
    state = {true, env_->ViewOptions().*option};
    return true;
}

std::vector<AreaMapWnd_V*> mapViewFactory_C::Models() const {
    std::vector<AreaMapWnd_V*> out;
    // The models come in the order their views were created.
    for (const auto& v : views_) out.push_back(&v->View());
    return out;
}
