// The About box: the program's name, version and build date centred on white, and an icon
// that opens the program's web page. Every control is made in code; AboutLayout.h places them
// from the fonts' measures on each size change. A tap anywhere but the icon, or Escape,
// closes it (the device closed it from its title bar).
#pragma once

#include <vector>

#include <wx/font.h>

#include "app/handheld/wxbase/CHhDialog.h"

class CIconButton;
class wxStaticText;

class CAboutDlg : public CHhDialog {
public:
    // The web page behind the icon.
    static constexpr const char* webAddress = "https://example.org/ravlet";

    explicit CAboutDlg(wxWindow* parent);

    const std::vector<wxStaticText*>& Texts() const { return texts_; }
    CIconButton* WebLink() const { return icon_; }

private:
    void CreateTexts();
    void OnSize(wxSizeEvent& event);
    void OnPaint(wxPaintEvent& event);

    wxFont large_;   // 11 pt bold
    wxFont normal_;  // 10 pt
    CIconButton* icon_;
    std::vector<wxStaticText*> texts_;
};
