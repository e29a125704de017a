// The row of buttons that ends a dialog, built one way in both programs: the buttons left to
// right in a horizontal sizer, a fixed gap apart. The desktop's dialogs take the labelled OK and
// Cancel row; the handheld's hand in their own icon buttons.
#pragma once

#include <initializer_list>

class wxBoxSizer;
class wxWindow;

// The buttons left to right, gapPx apart, the first leadPx in from the row's left edge. The
// caller places the row (the resizable dialog right-aligns it under its line).
wxBoxSizer* wxButtonRow(std::initializer_list<wxWindow*> buttons, int gapPx, int leadPx = 0);

// The desktop dialogs' row: "OK" (wxID_OK), the default button, so that Enter in a one-line box
// presses it, then "Cancel" (wxID_CANCEL) unless okOnly, 6 DIP apart.
enum class okRow_E { okCancel, okOnly };
wxBoxSizer* wxOkCancelRow(wxWindow* parent, okRow_E which = okRow_E::okCancel);
