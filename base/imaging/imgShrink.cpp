#include "base/imaging/imgShrink.h"

#include <algorithm>
#include <cstring>

#include "base/vusys/vuFatal.h"

namespace {

// Exact 2x2 means: a row of the target from two rows of the source.
void halfBothRow(const uint8_t* r0, const uint8_t* r1, uint8_t* out, int targetWidth) {
    for (int x = 0; x < targetWidth; ++x, r0 += 6, r1 += 6, out += 3) {
        out[0] = uint8_t((r0[0] + r0[3] + r1[0] + r1[3] + 2) >> 2);
        out[1] = uint8_t((r0[1] + r0[4] + r1[1] + r1[4] + 2) >> 2);
        out[2] = uint8_t((r0[2] + r0[5] + r1[2] + r1[5] + 2) >> 2);
    }
}

}  // namespace

// Along one side, target pixel t covers source interval [t * from / to, (t + 1) * from / to).
// Measured in units of 1 / to of a source pixel the cut points are whole numbers, so every
// weight is an exact integer and the weights of one target pixel sum to "from".
void imgShrinker_C::BuildSpans(int from, int to, std::vector<span_S>& spans, std::vector<uint32_t>& weights) {
    spans.resize(size_t(to));
    weights.clear();
    for (int t = 0; t < to; ++t) {
        const int64_t lo = int64_t(t) * from, hi = int64_t(t + 1) * from;  // in 1/to units
        const int first = int(lo / to);
        const int last = int((hi - 1) / to);
        spans[size_t(t)] = span_S{first, last - first + 1, int(weights.size())};
        for (int i = first; i <= last; ++i) {
            const int64_t a = std::max<int64_t>(lo, int64_t(i) * to), b = std::min<int64_t>(hi, int64_t(i + 1) * to);
            weights.push_back(uint32_t(b - a));
        }
    }
}

imgShrinker_C::imgShrinker_C(int sourceWidth, int sourceHeight, int targetWidth, int targetHeight)
    : sw_(sourceWidth), sh_(sourceHeight), tw_(targetWidth), th_(targetHeight),
      halfWidth_(sourceWidth == 2 * targetWidth), halfHeight_(sourceHeight == 2 * targetHeight) {
    VU_ASSERT(targetWidth >= 1 && targetWidth <= sourceWidth && targetHeight >= 1 && targetHeight <= sourceHeight);
    if (!(halfWidth_ && halfHeight_)) {
        BuildSpans(sw_, tw_, xSpans_, xWeights_);
        BuildSpans(sh_, th_, ySpans_, yWeights_);
    }
}

void imgShrinker_C::Rows(const imgImageView_S& source, imgImage_C& out, int y0, int y1) const {
    if (out.IsEmpty() || source.height < 1) return;
    Rows(imgRowRing_S{const_cast<uint8_t*>(source.pixels), source.height, source.stride},
         imgRowRing_S{out.Pixels(), out.Height(), out.Stride()}, y0, y1);
}

void imgShrinker_C::Rows(const imgRowRing_S& source, const imgRowRing_S& out, int y0, int y1) const {
    // A ring holds rowCount consecutive rows: the ones these target rows read must fit in it.
    VU_ASSERT(y0 >= 0 && y0 <= y1 && y1 <= th_);
    VU_ASSERT(y0 == y1 || LastSourceRow(y1 - 1) - FirstSourceRow(y0) < source.rowCount);
    if (halfWidth_ && halfHeight_) {
        for (int y = y0; y < y1; ++y) halfBothRow(source.Row(2 * y), source.Row(2 * y + 1), out.Row(y), tw_);
        return;
    }
    GeneralRows(source, out, y0, y1);
}

int imgShrinker_C::FirstSourceRow(int y) const {
    if (halfWidth_ && halfHeight_) return 2 * y;
    return ySpans_[size_t(y)].first;
}

int imgShrinker_C::LastSourceRow(int y) const {
    if (halfWidth_ && halfHeight_) return 2 * y + 1;
    const span_S& s = ySpans_[size_t(y)];
    return s.first + s.count - 1;
}

// Each target sample is the exact weighted sum over the source pixels it covers, divided once
// by the whole weight (sw x sh) and rounded half up: no intermediate rounding, so every ratio
// gives the exact area mean. A row's sum stays under 255 x sw < 2^32, the whole under
// 255 x sw x sh < 2^36.
void imgShrinker_C::GeneralRows(const imgRowRing_S& source, const imgRowRing_S& out, int y0, int y1) const {
    const size_t samples = size_t(tw_) * 3;
    std::vector<uint64_t> down(samples);
    const uint64_t area = uint64_t(sw_) * uint64_t(sh_);
    for (int y = y0; y < y1; ++y) {
        std::fill(down.begin(), down.end(), 0);
        const span_S& ys = ySpans_[size_t(y)];
        for (int j = 0; j < ys.count; ++j) {
            const uint8_t* src = source.Row(ys.first + j);
            const uint64_t wy = yWeights_[size_t(ys.weight + j)];
            uint64_t* acc = down.data();
            for (int x = 0; x < tw_; ++x, acc += 3) {
                const span_S& xs = xSpans_[size_t(x)];
                const uint8_t* p = src + size_t(xs.first) * 3;
                const uint32_t* w = xWeights_.data() + xs.weight;
                uint32_t r = 0, g = 0, b = 0;
                for (int i = 0; i < xs.count; ++i, p += 3) {
                    r += w[i] * p[0];
                    g += w[i] * p[1];
                    b += w[i] * p[2];
                }
                acc[0] += wy * r;
                acc[1] += wy * g;
                acc[2] += wy * b;
            }
        }
        uint8_t* dst = out.Row(y);
        for (size_t k = 0; k < samples; ++k) dst[k] = uint8_t((down[k] + area / 2) / area);
    }
}

bool imgShrink(const imgImageView_S& source, int width, int height, imgImage_C& out) {
    if (!source.pixels || width < 1 || height < 1 || width > source.width || height > source.height ||
        !out.Create(width, height)) {
        out.Clear();
        return false;
    }
    imgShrinker_C(source.width, source.height, width, height).Rows(source, out, 0, height);
    return true;
}
