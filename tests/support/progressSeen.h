// What an observer of one long operation saw: the percents in order and whether it was told the
// end. Shared by the progress tests of the store.
#pragma once

#include <algorithm>
#include <vector>

#include "base/vusys/vuProgress.h"

struct progressSeen_S {
    std::vector<int> percents;
    bool ended = false;
    vuProgress_C::observer_F Observer() {
        return [this](const vuProgress_C& p) {
            percents.push_back(p.Percent());
            ended = p.IsEnded();
        };
    }
    bool NeverBack() const { return std::is_sorted(percents.begin(), percents.end()); }
};
