// Progress of long work (save as, export, import, tile cutting, opening a large project).
// The store reports into it; a GUI observes it with a progress dialog and may set the cancel
// flag.
//
// Rules:
//  1. The bar never goes backwards: SetDone and Advance ignore a value below the current one.
//     Only SetTotal starts a range over, so an operation calls it once on the object it was
//     given, and hands each of its steps a share (vuProgressShare_C) instead of the object.
//  2. A share fills a fixed part of its parent: `units` of the parent's count, from where the
//     parent stood when the share was made. Its own SetTotal, SetDone and Finish move the
//     parent inside that part only; when the share is destroyed the parent stands at the part's
//     end, whatever the step did. Step texts and the cancel flag belong to the outermost object.
//  3. Every exit ends the work it began: Finish on success (100 %), End after a failure or a
//     cancel (the bar stays where it was). vuProgressEnd_C does this for a scope. The observer
//     is called once more at the end, with IsEnded() true.
//  4. The observer is called at most once per whole percent, on each step text and at the end.
//  5. One thread at a time: the store reports from the thread that called it.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>


class vuProgress_C {
public:
    // Called at most once per whole percent, on each step text and at the end; may be empty.
    using observer_F = std::function<void(const vuProgress_C&)>;

    explicit vuProgress_C(observer_F observer = {}) : observer_(std::move(observer)) {}
    vuProgress_C(const vuProgress_C&) = delete;
    vuProgress_C& operator=(const vuProgress_C&) = delete;

    // Starts the range over: total units of work (<= 0: unknown), none done, not ended.
    void SetTotal(int64_t total) {
        total_ = total > 0 ? total : 0;
        done_ = 0;
        ended_ = false;
        lastPercent_ = -1;
        Moved(false);
    }
    // The text of the current step, shown to the user (rule 2: it goes to the outermost object).
    void SetStep(std::u16string text) {
        if (parent_) return parent_->SetStep(std::move(text));
        step_ = std::move(text);
        Notify(true);
    }
    void Advance(int64_t units = 1) { SetDone(done_ + units); }
    // Clamped to 0..total; a value below the current one is ignored (rule 1).
    void SetDone(int64_t done) {
        done = std::clamp<int64_t>(done, 0, total_);
        if (done <= done_) return;
        done_ = done;
        Moved(false);
    }
    // Reports done units of a count of total without changing the range (done / total of it).
    void SetFraction(int64_t done, int64_t total) {
        if (total > 0) SetDone(total_ * std::clamp<int64_t>(done, 0, total) / total);
    }
    // Success: the whole range is done and the work has ended.
    void Finish() {
        done_ = total_;
        ended_ = true;
        Moved(true);
    }
    // Failure or cancel: the work has ended where it stood.
    void End() {
        ended_ = true;
        if (!parent_) Notify(true);
    }

    void Cancel() {
        if (parent_) return parent_->Cancel();
        cancelled_ = true;
    }
    bool IsCancelled() const { return parent_ ? parent_->IsCancelled() : cancelled_; }
    bool IsEnded() const { return ended_; }

    int64_t Total() const { return total_; }
    int64_t Done() const { return done_; }
    int Percent() const { return total_ > 0 ? static_cast<int>(done_ * 100 / total_) : 0; }
    const std::u16string& Step() const { return parent_ ? parent_->Step() : step_; }

protected:
    // For vuProgressShare_C: this object fills units of parent's count from its current point.
    vuProgress_C(vuProgress_C* parent, int64_t units) : parent_(parent) {
        if (!parent_) return;
        start_ = parent_->done_;
        units_ = std::clamp<int64_t>(units, 0, parent_->total_ - start_);
        total_ = units_;
    }
    // Moves the parent to the end of this object's part (rule 2).
    void LeaveParent() {
        if (parent_) parent_->SetDone(start_ + units_);
    }

private:
    void Moved(bool always) {
        if (parent_) {
            if (total_ > 0) parent_->SetDone(start_ + units_ * done_ / total_);
            return;
        }
        Notify(always);
    }
    void Notify(bool always) {
        if (!observer_) return;
        const int p = Percent();
        if (always || p != lastPercent_) {
            lastPercent_ = p;
            observer_(*this);
        }
    }

    observer_F observer_;
    vuProgress_C* parent_ = nullptr;  // set for a share; not owned
    int64_t start_ = 0;               // a share: the parent's done when it was made
    int64_t units_ = 0;               // a share: its part of the parent's count
    int64_t total_ = 0;               // units of work; 0: unknown
    int64_t done_ = 0;                // 0..total_, never decreasing until SetTotal
    int lastPercent_ = -1;            // last percent reported to the observer
    bool ended_ = false;              // Finish or End was called since SetTotal
    bool cancelled_ = false;          // set by the observer's side; checked between units of work
    std::u16string step_;             // text of the current step, shown to the user
};

// A step's part of its parent's progress (rule 2). With a null parent it reports nowhere and
// Get() gives null, so a step that skips work without a progress object skips it here too.
class vuProgressShare_C : public vuProgress_C {
public:
    vuProgressShare_C(vuProgress_C* parent, int64_t units) : vuProgress_C(parent, units), hasParent_(parent) {}
    ~vuProgressShare_C() { LeaveParent(); }
    vuProgress_C* Get() { return hasParent_ ? this : nullptr; }

private:
    bool hasParent_;
};

// Ends the progress (End) when the scope is left without Finish (rule 3). Null does nothing.
class vuProgressEnd_C {
public:
    explicit vuProgressEnd_C(vuProgress_C* progress) : progress_(progress) {}
    ~vuProgressEnd_C() {
        if (progress_ && !progress_->IsEnded()) progress_->End();
    }
    vuProgressEnd_C(const vuProgressEnd_C&) = delete;
    vuProgressEnd_C& operator=(const vuProgressEnd_C&) = delete;

private:
    vuProgress_C* progress_;
};
