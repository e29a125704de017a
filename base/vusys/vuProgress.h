// Progress of long work (save as, export, import, tile cutting, opening a large project).
// The store reports into it; a GUI observes it with a progress dialog and may set the cancel
// flag. Nested steps take a share of their parent's count through vuProgressShare_C.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

class vuProgress_C {
public:
    // Called at most once per whole percent and always at the end; may be empty.
    using observer_F = std::function<void(const vuProgress_C&)>;

    explicit vuProgress_C(observer_F observer = {}) : observer_(std::move(observer)) {}

    void SetTotal(int64_t total) { total_ = total > 0 ? total : 0; done_ = 0; lastPercent_ = -1; Notify(false); }
    void SetStep(std::u16string text) { step_ = std::move(text); Notify(true); }
    void Advance(int64_t units = 1) { SetDone(done_ + units); }
    void SetDone(int64_t done) {
        done_ = done < 0 ? 0 : (done > total_ ? total_ : done);
        Notify(false);
    }
    void Finish() { done_ = total_; Notify(true); }

    void Cancel() { cancelled_ = true; }
    bool IsCancelled() const { return cancelled_; }

    int64_t Total() const { return total_; }
    int64_t Done() const { return done_; }
    int Percent() const { return total_ > 0 ? static_cast<int>(done_ * 100 / total_) : 0; }
    const std::u16string& Step() const { return step_; }

private:
    void Notify(bool always) {
        if (!observer_) return;
        const int p = Percent();
        if (always || p != lastPercent_ || done_ == total_) {
            lastPercent_ = p;
            observer_(*this);
        }
    }

    observer_F observer_;
    int64_t total_ = 0;         // units of work; 0: unknown
    int64_t done_ = 0;          // 0..total_
    int lastPercent_ = -1;      // last percent reported to the observer
    bool cancelled_ = false;    // set by the observer's side; checked between units of work
    std::u16string step_;       // text of the current step, shown to the user
};
