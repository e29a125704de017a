// A tree whose labels the user edits, under a virtual display: a click on the selected item
// starts the label editor late, and the items cleared meanwhile leave nothing to edit.
#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/uiaction.h>

#include "app/common/wxgui/wxLabelTree.h"
#include "tests/support/wxWait.h"

namespace {

TEST(LabelTreeTest, ALateLabelEditAfterTheItemsWentStartsNothing) {
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "Tree", wxDefaultPosition, wxSize(300, 200));
    auto* tree = new wxLabelTree_C(frame, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                   wxTR_HAS_BUTTONS | wxTR_EDIT_LABELS | wxTR_SINGLE);
    const wxTreeItemId root = tree->AddRoot("Project");
    const wxTreeItemId map = tree->AppendItem(root, "Harbour");
    tree->Expand(root);
    tree->SelectItem(map);
    frame->Show();
    frame->Raise();
    ASSERT_TRUE(wxtest::waitFor([&] { return tree->IsShownOnScreen(); }));
    wxYield();
    wxRect r;
    ASSERT_TRUE(tree->GetBoundingRect(map, r, true));
    int begun = 0;
    tree->Bind(wxEVT_TREE_BEGIN_LABEL_EDIT, [&](wxTreeEvent& e) { ++begun; e.Skip(); });
    // A click on the selected item, then the items cleared before its editor starts.
    wxUIActionSimulator sim;
    sim.MouseMove(tree->ClientToScreen(wxPoint(r.x + r.width / 2, r.y + r.height / 2)));
    wxYield();
    sim.MouseClick();
    wxtest::waitFor([&] { return false; }, 50);
    tree->DeleteAllItems();
    // The editor's wait (half a second in wx) runs out; a wx assertion fails the test.
    wxtest::waitFor([&] { return tree->GetEditControl() != nullptr; }, 1500);
    EXPECT_EQ(nullptr, tree->GetEditControl());
    EXPECT_EQ(0, begun);
    frame->Destroy();
    wxYield();
}

}  // namespace
