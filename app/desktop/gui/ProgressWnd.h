// CProgressWnd: the main frame's progress window for export and import (DocProgress.h). A
// progress dialog over the frame (or over the dialog shown over it, such as the Project Manager)
// with the operation's title, a bar in percent and two lines of text (the archive, the step).
// While it is up the other windows take no input; it has no Cancel button and closes at the end
// of the work, done or failed.
#pragma once

#include <memory>

#include "app/desktop/logic/DocProgress.h"

class wxProgressDialog;
class wxWindow;

class CProgressWnd : public DocProgress_V {
public:
    explicit CProgressWnd(wxWindow* parent);
    ~CProgressWnd() override;
    CProgressWnd(const CProgressWnd&) = delete;
    CProgressWnd& operator=(const CProgressWnd&) = delete;

    void BeginProgress(std::u16string_view title, std::u16string_view text) override;
    void UpdateProgress(int percent, std::u16string_view text) override;
    void EndProgress() override;

    // The dialog while work runs; null otherwise.
    wxProgressDialog* GetDialog() const { return dialog_.get(); }

private:
    wxWindow* parent_;
    std::unique_ptr<wxProgressDialog> dialog_;
};
