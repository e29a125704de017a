// Printing the shown map: the view's visible area as it is on the screen, on one page. The
// platform's print dialog and preview window do the rest; tests put a printer of their own in
// their place (the print dialog is a modal window of the platform that nobody answers there).
#pragma once

#include <wx/bitmap.h>
#include <wx/print.h>

#include <string>

class wxWindow;

// One page: the picture at the physical size it has on the screen, centred, made smaller
// (never larger) when it does not fit the page with a tenth of it left as margins.
class mapPrintout_C : public wxPrintout {
public:
    mapPrintout_C(const wxString& title, const wxBitmap& picture) : wxPrintout(title), picture_(picture) {}
    bool OnPrintPage(int page) override;
    bool HasPage(int page) override { return page == 1; }
    void GetPageInfo(int* minPage, int* maxPage, int* pageFrom, int* pageTo) override;

private:
    wxBitmap picture_;
};

class mapPrinter_V {
public:
    virtual ~mapPrinter_V() = default;
    // Asks for the printer and prints. True when printed or when the user cancelled; false with
    // the reason in error when printing failed.
    virtual bool Print(wxWindow* parent, wxPrintout& printout, std::u16string& error) = 0;
    // Opens the preview window over parent; it takes both printouts. False with the reason when
    // no preview can be made.
    virtual bool Preview(wxWindow* parent, wxPrintout* shown, wxPrintout* forPrinting, std::u16string& error) = 0;
};

// The printer the map views use: the platform's unless one was set.
mapPrinter_V& MapPrinter();
// Puts a printer in place of the platform's (none: the platform's again). Not owned.
void SetMapPrinter(mapPrinter_V* printer);
