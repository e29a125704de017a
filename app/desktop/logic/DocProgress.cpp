#include "app/desktop/logic/DocProgress.h"

DocProgressRun_C::DocProgressRun_C(DocProgress_V* window, std::u16string_view title, std::u16string_view subject)
    : window_(window), subject_(subject), progress_([this](const vuProgress_C& p) { onReport(p); }) {
    if (window_) window_->BeginProgress(title, subject_);
}

DocProgressRun_C::~DocProgressRun_C() { close(); }

void DocProgressRun_C::onReport(const vuProgress_C& progress) {
    if (!window_) return;
    const std::u16string& step = progress.Step();
    window_->UpdateProgress(progress.Percent(), step.empty() ? subject_ : subject_ + u"\n" + step);
    // Finish has just shown 100 %; End leaves the bar where it stood. Either way the work is over.
    if (progress.IsEnded()) close();
}

void DocProgressRun_C::close() {
    if (!window_) return;
    DocProgress_V* window = window_;
    window_ = nullptr;
    window->EndProgress();
}
