// The progress window of the document's long project operations (export and import of project
// archives: tile cutting, image rebuilding, zipping and unzipping).
//
// The store reports into a vuProgress_C; DocProgressRun_C passes each report on to the window
// the frame provides (DocProgress_V) and closes it when the work ends, so the window shows
// percents that never go back and disappears at 100 % or at a failure, before the document
// shows any error box. The window offers no Cancel.
#pragma once

#include <string>
#include <string_view>

#include "base/vusys/vuProgress.h"

// The window: opened once per operation, updated, closed.
class DocProgress_V {
public:
    virtual ~DocProgress_V() = default;
    // Long work begins: the window appears with the operation's title at 0 %.
    virtual void BeginProgress(std::u16string_view title, std::u16string_view text) = 0;
    // percent: 0..100; text: the subject and the current step, one per line.
    virtual void UpdateProgress(int percent, std::u16string_view text) = 0;
    // The work ended, done or failed: the window is gone.
    virtual void EndProgress() = 0;
};

// One operation's run: opens window (none: reports nowhere) with title, and the subject
// (the archive's path) as the text's first line.
class DocProgressRun_C {
public:
    DocProgressRun_C(DocProgress_V* window, std::u16string_view title, std::u16string_view subject);
    // Closes the window if the work did not end it.
    ~DocProgressRun_C();
    DocProgressRun_C(const DocProgressRun_C&) = delete;
    DocProgressRun_C& operator=(const DocProgressRun_C&) = delete;

    // What the store reports into; null without a window.
    vuProgress_C* Get() { return window_ ? &progress_ : nullptr; }

private:
    void onReport(const vuProgress_C& progress);
    void close();

    DocProgress_V* window_;     // not owned; null once closed
    std::u16string subject_;    // first line of the text
    vuProgress_C progress_;
};
