// The dialogs' button row under a virtual display: the buttons' order and gaps as laid out, OK
// as the default button, and Enter in a one-line box pressing it.
#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <functional>
#include <vector>

#include "app/common/wxgui/wxButtonRow.h"
#include "tests/support/wxWait.h"

namespace {

// A dialog of a one-line box above the row, laid out at its best size.
struct rowDialog {
    explicit rowDialog(const std::function<wxSizer*(wxDialog*)>& makeRow)
        : dlg(new wxDialog(nullptr, wxID_ANY, "Row")) {
        box = new wxTextCtrl(dlg, wxID_ANY, "name");
        auto* top = new wxBoxSizer(wxVERTICAL);
        top->Add(box, wxSizerFlags().Expand());
        top->Add(makeRow(dlg));
        dlg->SetSizerAndFit(top);
    }
    ~rowDialog() { dlg->Destroy(); }
    wxButton* button(int id) const { return dynamic_cast<wxButton*>(dlg->FindWindow(id)); }
    wxDialog* dlg;
    wxTextCtrl* box;
};

TEST(ButtonRowTest, ButtonsSitInOrderAtTheirGapsAndOkIsTheDefault) {
    struct row_S {
        const char* why;
        std::function<wxSizer*(wxDialog*)> make;
        std::vector<int> ids;  // left to right
        int lead, gapDip;      // gapDip < 0: pixels, not DIP
        bool okDefault;
    };
    const row_S rows[] = {
        {"the desktop's OK and Cancel", [](wxDialog* d) { return wxOkCancelRow(d); }, {wxID_OK, wxID_CANCEL}, 0, 6, true},
        {"OK alone", [](wxDialog* d) { return wxOkCancelRow(d, okRow_E::okOnly); }, {wxID_OK}, 0, 6, true},
        {"the handheld's own buttons, 3 pixels in and 6 apart",
         [](wxDialog* d) {
             return wxButtonRow({new wxButton(d, wxID_CANCEL, "c"), new wxButton(d, wxID_OK, "o")}, 6, 3);
         },
         {wxID_CANCEL, wxID_OK}, 3, -6, false},
    };
    for (const row_S& r : rows) {
        SCOPED_TRACE(r.why);
        rowDialog d(r.make);
        const int gap = r.gapDip < 0 ? -r.gapDip : d.dlg->FromDIP(r.gapDip);
        int left = r.lead;
        for (int id : r.ids) {
            wxButton* b = d.button(id);
            ASSERT_TRUE(b) << id;
            EXPECT_EQ(left, b->GetPosition().x) << id;
            left = b->GetRect().GetRight() + 1 + gap;
        }
        size_t buttons = 0;
        for (wxWindow* child : d.dlg->GetChildren()) buttons += dynamic_cast<wxButton*>(child) != nullptr;
        EXPECT_EQ(r.ids.size(), buttons) << "no button more than asked for";
        EXPECT_EQ(r.okDefault, d.dlg->GetDefaultItem() == d.button(wxID_OK));
        if (r.okDefault) {
            EXPECT_EQ("OK", d.button(wxID_OK)->GetLabel());
            if (r.ids.size() == 2) {
                EXPECT_EQ("Cancel", d.button(wxID_CANCEL)->GetLabel());
            }
        }
    }
}

TEST(ButtonRowTest, EnterInAOneLineBoxPressesOk) {
    rowDialog d([](wxDialog* dlg) { return wxOkCancelRow(dlg); });
    int pressed = 0;
    d.dlg->Bind(wxEVT_BUTTON, [&](wxCommandEvent& e) { ++pressed; e.Skip(); }, wxID_OK);
    d.dlg->Show();
    d.dlg->Raise();
    ASSERT_TRUE(wxtest::waitFor([&] { return d.dlg->IsShownOnScreen(); }));
    wxUIActionSimulator sim;
    const wxRect r = d.box->GetScreenRect();
    sim.MouseMove(r.GetLeft() + r.width / 2, r.GetTop() + r.height / 2);
    sim.MouseClick();
    ASSERT_TRUE(wxtest::waitFor([&] { return wxWindow::FindFocus() == d.box; }));
    sim.Char(WXK_RETURN);
    EXPECT_TRUE(wxtest::waitFor([&] { return pressed == 1; })) << "Enter pressed the default button";
}

}  // namespace
