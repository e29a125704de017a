/*
 * Prints one bitmap on one page and chooses which printer the map views use. OnPrintPage maps
 * screen pixels onto the page so the picture keeps its on-screen size. It shrinks that mapping
 * only when the picture exceeds nine tenths of the printable room, then centres the picture. The
 * platform printer keeps its wxPrintData between calls, so a later Print or Preview starts from
 * the printer and paper the dialog last returned. SetMapPrinter puts another printer in its place
 * until it is given null again.
 */
#include "app/desktop/mapview/MapPrintout.h"

#include <wx/dc.h>
#include <wx/log.h>
#include <wx/toplevel.h>

#include <algorithm>

bool mapPrintout_C::OnPrintPage(int page) {
    wxDC* dc = GetDC();
    if (!dc || page != 1 || !picture_.IsOk()) return false;
    const wxSize size = picture_.GetSize();
    // Screen pixels from here on: the picture keeps its size on paper.
    MapScreenSizeToPage();
    wxRect room = GetLogicalPageRect();
    // Example: a 1000 by 800 picture in a room 1000 wide exceeds the 900 limit. The fit target is
    // then 1112 by 889, a ninth added, so the picture takes nine tenths of the room and a tenth is
    // left as margin.
    if (size.x > room.width * 9 / 10 || size.y > room.height * 9 / 10) {
        FitThisSizeToPage(wxSize(size.x + size.x / 9 + 1, size.y + size.y / 9 + 1));
        // Fitting changes the logical scale, so the room is read again in the new units before
        // centring.
        room = GetLogicalPageRect();
    }
    // Moving the origin lets the bitmap be drawn at 0,0. The spare room is split evenly: room 1200
    // wide and picture 1000 move the origin 100 past room.x.
    OffsetLogicalOrigin(room.x + (room.width - size.x) / 2, room.y + (room.height - size.y) / 2);
    dc->DrawBitmap(picture_, 0, 0);
    return true;
}

// The printout always has exactly one page, so the dialog's range is fixed at 1 to 1.
void mapPrintout_C::GetPageInfo(int* minPage, int* maxPage, int* pageFrom, int* pageTo) {
    *minPage = *maxPage = *pageFrom = *pageTo = 1;
}

namespace {

// The platform's dialog and preview. The printer and paper chosen stay for the rest of the run.
class platformPrinter_C : public mapPrinter_V {
public:
    bool Print(wxWindow* parent, wxPrintout& printout, std::u16string& error) override {
        wxPrintDialogData data(printData_);
        wxPrinter printer(&data);
        bool printed = false;
        {
            wxLogNull quiet;  // the reason is told below, through the program's own messages
            printed = printer.Print(parent, &printout, true);
        }
        // Only a successful print keeps the dialog's choices; a cancel or failure leaves the
        // stored settings as they were.
        if (printed) printData_ = printer.GetPrintDialogData().GetPrintData();
        // A cancel counts as success, so the caller shows no error for it.
        if (printed || wxPrinter::GetLastError() == wxPRINTER_CANCELLED) return true;
        error = u"The map could not be printed: the printer or the print system reported an error.";
        return false;
    }

    bool Preview(wxWindow* parent, wxPrintout* shown, wxPrintout* forPrinting, std::u16string& error) override {
        auto* preview = new wxPrintPreview(shown, forPrinting, &printData_);
        if (!preview->IsOk()) {
            delete preview;  // and the printouts with it
            error = u"The print preview could not be shown: no printing system answered.";
            return false;
        }
        wxWindow* top = parent ? wxGetTopLevelParent(parent) : nullptr;
        auto* frame = new wxPreviewFrame(preview, top, shown->GetTitle(), wxDefaultPosition, wxSize(900, 700));
        frame->SetName("PrintPreview");
        // Initialize builds the frame's controls and canvas, so it has to come before Show.
        frame->Initialize();
        frame->CentreOnParent();
        frame->Show();
        return true;
    }

private:
    wxPrintData printData_;
};

// Not owned. While it is null, MapPrinter returns its function-local platform printer.
mapPrinter_V* chosen = nullptr;

}  // namespace

mapPrinter_V& MapPrinter() {
    static platformPrinter_C platform;
    return chosen ? *chosen : platform;
}

void SetMapPrinter(mapPrinter_V* printer) { chosen = printer; }
