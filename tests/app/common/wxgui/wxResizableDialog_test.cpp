// The shared resizable dialog's placement under a virtual display: where it opens with nothing
// stored, and that a stored placement comes back exactly, opening after opening.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/utils.h>

#include "app/common/logic/WindowPlacement.h"
#include "app/common/wxgui/wxResizableDialog.h"
#include "base/settings/Registry.h"
#include "tests/support/scratchWorkspace.h"
#include "tests/support/wxWait.h"

namespace {

using wxtest::waitFor;

// A window manager under load may take seconds to place a window.
constexpr int placeMs = 10000;

class sampleDialog : public wxResizableDialog_C {
public:
    explicit sampleDialog(wxWindow* parent) : wxResizableDialog_C(parent, "Sample", u"CSampleDlg") {
        auto* content = new wxBoxSizer(wxVERTICAL);
        content->Add(new wxStaticText(this, wxID_ANY, "Some text"), wxSizerFlags().Border(wxALL, 4));
        content->SetMinSize(FromDIP(wxSize(240, 120)));
        auto* buttons = new wxBoxSizer(wxHORIZONTAL);
        buttons->Add(new wxStaticText(this, wxID_ANY, "buttons"));
        LayOut(content, buttons);
    }
};

std::u16string storedText() {
    CRegistry reg;
    if (!reg.Open(kDialogPositionsKey)) return {};
    CRegEntry& entry = reg[u"CSampleDlg-Saved-Position"];
    return entry.HasValue() ? std::u16string(entry.GetString().Str()) : std::u16string();
}

class ResizableDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        parent = new wxFrame(nullptr, wxID_ANY, "parent", wxPoint(300, 200), wxSize(700, 460));
        parent->Show();
        // A window manager may place a new window where it likes; a move after it shows holds.
        // Ten rounds of events, however long they take: the window manager has to have shown it.
        for (int i = 0; i < 10; ++i) {
            wxYield();
            wxMilliSleep(25);
        }
        parent->Move(300, 200);
        // The window manager tells the frame's borders (its frame extents) when it gets to it,
        // under load long after the frame shows: until then wx takes a window to have none,
        // and meanwhile the frame passes through sizes of a few pixels. A dialog made then is
        // centred on that passing rectangle, or by its own bare size, and grows by its borders
        // when they come: off the centre for good. So the test waits for those events: the
        // frame at its place and size with its borders taken in.
        // Without a window manager (the plain run) no borders ever come.
        const bool managed = std::getenv("RAVLET_TEST_WINDOW_MANAGER") != nullptr;
        ASSERT_TRUE(waitFor([&] {
            return parent->GetPosition() == wxPoint(300, 200) && parent->GetSize() == wxSize(700, 460) &&
                   (!managed || parent->GetClientSize() != parent->GetSize());
        }, placeMs)) << parent->GetSize().x << "x" << parent->GetSize().y;
    }
    void TearDown() override {
        parent->Destroy();
        wxYield();
    }

    scratchWorkspace_C scratch;  // the settings go to a file of the test's own
    wxFrame* parent = nullptr;
};

TEST_F(ResizableDialogTest, WithNothingStoredItOpensCentredOnItsParent) {
    sampleDialog dialog(parent);
    dialog.PlaceAsStored();
    dialog.Show();
    const wxPoint centre = parent->GetRect().GetPosition() + parent->GetSize() / 2;
    const auto centred = [&] {
        const wxRect r = dialog.GetRect();
        const wxPoint mine = r.GetPosition() + r.GetSize() / 2;
        return std::abs(mine.x - centre.x) <= 1 && std::abs(mine.y - centre.y) <= 1;
    };
    EXPECT_TRUE(waitFor(centred, placeMs)) << "dialog " << dialog.GetRect().x << "," << dialog.GetRect().y << " " << dialog.GetRect().width << "x" << dialog.GetRect().height << " parent " << parent->GetRect().x << "," << parent->GetRect().y << " " << parent->GetRect().width << "x" << parent->GetRect().height;

    // A place stored off every display counts as nothing stored.
    dialog.Hide();
    WindowPlacement_S off;
    off.rect = pxRect_S::At(40000, 40000, 400, 300);
    ASSERT_TRUE(SaveWindowPlacement(kDialogPositionsKey, u"CSampleDlg-Saved-Position", off));
    sampleDialog again(parent);
    again.PlaceAsStored();
    again.Show();
    EXPECT_TRUE(waitFor([&] {
        const wxRect r = again.GetRect();
        return std::abs(r.x + r.width / 2 - centre.x) <= 1 && std::abs(r.y + r.height / 2 - centre.y) <= 1;
    }, placeMs)) << "dialog " << again.GetRect().x << "," << again.GetRect().y << " " << again.GetRect().width << "x" << again.GetRect().height << " parent " << parent->GetRect().x << "," << parent->GetRect().y << " " << parent->GetRect().width << "x" << parent->GetRect().height;
}

TEST_F(ResizableDialogTest, AStoredPlacementComesBackExactlyOpeningAfterOpening) {
    {
        sampleDialog dialog(parent);
        dialog.PlaceAsStored();
        dialog.Show();
        dialog.SetPosition(wxPoint(150, 120));
        dialog.SetClientSize(wxSize(430, 270));
        // The window manager may take the place and the size in separate steps: wait for both.
        ASSERT_TRUE(waitFor([&] {
            return dialog.GetPosition() == wxPoint(150, 120) && dialog.GetClientSize() == wxSize(430, 270);
        }, placeMs));
        dialog.SavePlacement();
    }
    const std::u16string first = storedText();
    EXPECT_EQ(u"150 120 430 270 0", first);
    // Each opening puts it back and each closing saves it: nothing drifts.
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        sampleDialog dialog(parent);
        dialog.PlaceAsStored();
        dialog.Show();
        EXPECT_TRUE(waitFor([&] {
            return dialog.GetPosition() == wxPoint(150, 120) && dialog.GetClientSize() == wxSize(430, 270);
        }, placeMs));
        EXPECT_EQ(wxSize(430, 270), dialog.GetClientSize());
        dialog.SavePlacement();
        EXPECT_EQ(first, storedText());
    }
}

TEST_F(ResizableDialogTest, ShowModalPlacesRunsAndSaves) {
    WindowPlacement_S stored;
    stored.rect = pxRect_S::At(120, 90, 60, 20);  // under the minimum: the laid-out size stays
    ASSERT_TRUE(SaveWindowPlacement(kDialogPositionsKey, u"CSampleDlg-Saved-Position", stored));
    sampleDialog dialog(parent);
    const wxSize laidOut = dialog.GetClientSize();
    wxPoint seen;
    dialog.CallAfter([&] {
        waitFor([&] { return dialog.GetPosition() == wxPoint(120, 90); }, placeMs);
        seen = dialog.GetPosition();
        dialog.Move(160, 100);
        waitFor([&] { return dialog.GetPosition() == wxPoint(160, 100); }, placeMs);
        dialog.Finish(wxID_OK);
    });
    EXPECT_EQ(wxID_OK, dialog.ShowModal());
    EXPECT_EQ(wxPoint(120, 90), seen);
    EXPECT_EQ(laidOut, dialog.GetClientSize());
    const std::optional<WindowPlacement_S> saved =
        LoadWindowPlacement(kDialogPositionsKey, u"CSampleDlg-Saved-Position");
    ASSERT_TRUE(saved);
    EXPECT_EQ(pxRect_S::At(160, 100, laidOut.x, laidOut.y), saved->rect);
}

}  // namespace
