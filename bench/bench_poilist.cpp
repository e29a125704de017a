// poi-list DIR TEXT [--runs R]
//   Opens the project in DIR and shows its first map as the desktop's Object List does: the
//   first fill with an empty search and the text of the rows a pane shows (first_ms, counted
//   from the end of the opening), then one refill per keystroke of TEXT, each followed by the
//   first rows' texts (keystroke_ms: the median over the keystrokes, max_keystroke_ms: the
//   slowest). R runs (default 3) of the keystrokes; the medians are over all of them.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "app/desktop/mapview/mainMapView.h"
#include "app/desktop/mapview/mapViewEnv.h"
#include "app/desktop/panes/poilist/ObjListModel.h"
#include "bench/benchCommand.h"
#include "base/project/PrjDB.h"
#include "base/projectdb/kwnObjMaps.h"
#include "base/projectdb/kwnObject.h"
#include "base/vusys/vuText.h"

namespace {

constexpr size_t shownRows = 40;  // a tall pane's rows

class benchEnv : public mapViewEnv_V {
public:
    explicit benchEnv(kwnPrjDB_S* prj) : prj_(prj) {}
    kwnPrjDB_S* GetPrjDB() override { return prj_; }

private:
    kwnPrjDB_S* prj_;
};

// The texts a pane draws for its visible rows; returns their length so nothing is optimised away.
size_t drawRows(const objListModel_C& list) {
    size_t chars = 0;
    const size_t n = std::min(list.RowCount(), shownRows);
    for (size_t r = 0; r < n; ++r)
        for (objListCol_E c : list.Columns()) chars += list.CellText(r, c).size();
    return chars;
}

double median(std::vector<double> v) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

int runPoiList(const std::vector<std::string>& args) {
    if (args.size() != 2 && args.size() != 4) {
        std::fprintf(stderr, "usage: ravlet-bench poi-list DIR TEXT [--runs R]\n");
        return 2;
    }
    int runs = 3;
    if (args.size() == 4) {
        runs = std::atoi(args[3].c_str());
        if (args[2] != "--runs" || runs < 1 || runs > 100) {
            std::fprintf(stderr, "usage: ravlet-bench poi-list DIR TEXT [--runs R]\n");
            return 2;
        }
    }
    benchTimer_C total;
    PrjDB_C prj;
    kwnPrjDB_S* prjDB = benchOpenProject("poi-list", args[0], prj);
    if (!prjDB) return 1;
    kwnObjList_S maps;
    kwnQueryMaps(prjDB->db.get(), &maps, 1, 0, 0);
    kwnMapRec_S* map = static_cast<kwnMapRec_S*>(maps.GetHead());
    if (!map) {
        std::fprintf(stderr, "poi-list: the project in \"%s\" has no map\n", args[0].c_str());
        return 1;
    }
    benchEnv env(prjDB);
    mainMapView_C view(&env);
    view.SetMapRec(map);
    objListModel_C list;

    benchTimer_C first;
    list.Fill(&view, u"");
    size_t chars = drawRows(list);
    const double firstMs = first.Seconds() * 1000.0;
    const size_t rows = list.RowCount();

    const std::u16string text = vuUtf8ToUtf16(args[1]);
    std::vector<double> keys;
    size_t lastRows = 0;
    for (int run = 0; run < runs; ++run) {
        for (size_t n = 1; n <= text.size(); ++n) {
            benchTimer_C key;
            list.Fill(&view, text.substr(0, n));
            chars += drawRows(list);
            keys.push_back(key.Seconds() * 1000.0);
            lastRows = list.RowCount();
        }
    }
    const double maxMs = keys.empty() ? 0.0 : *std::max_element(keys.begin(), keys.end());
    std::printf("result: rows=%zu found=%zu first_ms=%.1f keystroke_ms=%.1f max_keystroke_ms=%.1f chars=%zu seconds=%.3f\n",
                rows, lastRows, firstMs, median(keys), maxMs, chars, total.Seconds());
    return 0;
}

}  // namespace

RAVLET_BENCH_COMMAND(poiList, "poi-list", "DIR TEXT [--runs R]", runPoiList);
