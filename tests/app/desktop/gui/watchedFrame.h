// The main frame with its progress window watched: what the window looked like at each update
// of an export or import, and a hook that runs then (the screenshots take their picture there).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <wx/progdlg.h>

#include "app/desktop/gui/MainFrame.h"
#include "app/desktop/gui/ProgressWnd.h"

class watchedFrame : public CMainFrame {
public:
    explicit watchedFrame(CLomzoDoc* doc) : CMainFrame(doc) {}

    struct watch_C : DocProgress_V {
        CMainFrame* frame = nullptr;
        CProgressWnd* real = nullptr;
        int updates = 0;   // every update
        int showing = 0;   // under 100 %: the window up with that percent, the frame blocked
        int wrong = 0;     // under 100 %: anything else
        std::vector<std::string> titles;
        wxWindow* over = nullptr;  // the window the last one was shown over
        void BeginProgress(std::u16string_view title, std::u16string_view text) override {
            real->BeginProgress(title, text);
            if (!real->GetDialog()) return;
            titles.push_back(real->GetDialog()->GetTitle().utf8_string());
            over = real->GetDialog()->GetParent();
        }
        void UpdateProgress(int percent, std::u16string_view text) override {
            real->UpdateProgress(percent, text);
            ++updates;
            if (onUpdate) onUpdate(percent, text);
            wxProgressDialog* dialog = real->GetDialog();
            // At 100 % the dialog hides itself; the frame takes input again at once.
            if (percent == 100) return;
            const bool up = dialog && dialog->IsShown() && dialog->GetValue() == percent;
            ++(up && !frame->IsEnabled() ? showing : wrong);
        }
        void EndProgress() override { real->EndProgress(); }
        std::function<void(int percent, std::u16string_view text)> onUpdate;  // after the window's update
    };

    DocProgress_V* GetProgressWindow() override {
        watch.frame = this;
        watch.real = static_cast<CProgressWnd*>(CMainFrame::GetProgressWindow());
        return &watch;
    }
    watch_C watch;
};
