// The POI page: the page of a POI (details, or with "[edit]" links) or the notes of the whole
// project, in the shared page view over the whole dialog but its command bar (HhPageModel_C
// holds what it shows and what its links do).
//
// Command bar: a POI's page has "Menu" (Take Note, Edit, Delete POI, Back) and the tools Back,
// Edit (shown pressed on the edit page) and Take Note; the notes summary has Back only. The
// left arrow key is Back too. Editors that links and commands open are modal, through the
// editors given.
#pragma once

#include <memory>

#include "app/handheld/wxbase/CHhDialog.h"
#include "app/handheld/ui/HhPageModel.h"

class CIconButton;
class HhLauncher_C;
class wxMenu;
class wxPageView_C;
class wxPanel;

class HtmlViewDlg_C : public CHhDialog {
public:
    // mgr: the program's workspace manager; poi: the POI of a details or edit page; none for
    // the notes summary (mode 1).
    HtmlViewDlg_C(wxWindow* parent, handheld::PrjWorkspaceMgr_C& mgr, HhPageEditors_V& editors,
                  const HhLauncher_C& launcher, kwnPoiRec_S* poi, int mode);
    ~HtmlViewDlg_C() override;

    HhPageModel_C& Model() { return model_; }
    wxPageView_C* PageView() const { return view_; }
    // A tool of the command bar (hhCmdPageBack, ...); none when this page has no such tool.
    CIconButton* Tool(int id) const;
    // The menu "Menu" opens.
    static std::unique_ptr<wxMenu> MakeMenu();
    // Carries out a command of the bar or the menu.
    void RunCommand(int id);
    // How many pages the view was given.
    int ShownCount() const { return shown_; }

private:
    void show();
    void back();
    void onShowMenu();

    HhPageModel_C model_;
    wxPageView_C* view_ = nullptr;
    wxPanel* bar_ = nullptr;
    int shown_ = 0;
    int shownBuild_ = -1;
};
