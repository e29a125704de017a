// The handheld's POI search as the user types:
//   hh-search DIR TEXT
//       opens the project in DIR, then refills the search list once per keystroke: TEXT typed
//       one character at a time, then erased one at a time down to the empty text (every POI).
//       Each refill is the search dialog's whole fill: the store's name search and the sort by
//       name. Reports the slowest and the median keystroke.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "app/handheld/ui/NameListModel.h"
#include "base/files/FolderUtil.h"
#include "base/project/PrjDB.h"
#include "base/vusys/vuPath.h"
#include "base/vusys/vuText.h"
#include "bench/benchCommand.h"

namespace {

int runHhSearch(const std::vector<std::string>& args) {
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: ravlet-bench hh-search DIR TEXT\n");
        return 2;
    }
    const std::u16string folder = vuUtf8ToUtf16(args[0]);
    if (!vuFileExists(JoinPath(folder, u"bwuser.bwx", false).Str())) {
        std::fprintf(stderr, "hh-search: no project header in \"%s\"\n", args[0].c_str());
        return 1;
    }
    PrjDB_C prj;
    kwnPrjDB_S* prjDB = prj.Open(folder.c_str());
    if (!prjDB) {
        std::fprintf(stderr, "hh-search: cannot open the project \"%s\"\n", args[0].c_str());
        return 1;
    }
    const std::u16string text = vuUtf8ToUtf16(args[1]);
    std::vector<std::u16string> keystrokes;
    for (size_t n = 1; n <= text.size(); ++n) keystrokes.push_back(text.substr(0, n));
    for (size_t n = text.size(); n-- > 0;) keystrokes.push_back(text.substr(0, n));

    NameListModel_C list(prjDB);
    std::vector<double> ms;
    int foundFull = 0, foundAll = 0;
    const benchTimer_C total;
    for (const std::u16string& typed : keystrokes) {
        const benchTimer_C one;
        const int found = list.FillList(typed);
        ms.push_back(one.Seconds() * 1000.0);
        if (typed == text) foundFull = found;
        if (typed.empty()) foundAll = found;
    }
    const double seconds = total.Seconds();
    std::vector<double> sorted = ms;
    std::sort(sorted.begin(), sorted.end());
    std::printf("result: keystrokes=%zu found=%d all=%d max_ms=%.1f median_ms=%.1f seconds=%.3f\n", ms.size(), foundFull,
                foundAll, sorted.empty() ? 0.0 : sorted.back(), sorted.empty() ? 0.0 : sorted[sorted.size() / 2], seconds);
    prj.Close();
    return 0;
}

}  // namespace

RAVLET_BENCH_COMMAND(hhSearch, "hh-search", "DIR TEXT", runHhSearch);
