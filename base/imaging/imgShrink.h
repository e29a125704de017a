// Area-average shrinking: each new pixel is the mean of the source pixels it covers, source
// pixels cut by the new pixel's edge counting with the covered fraction. The mean is exact,
// rounded half up once at the end, so halving even sides turns each 2x2 block into
// (a + b + c + d + 2) / 4.
#pragma once

#include <cstdint>
#include <vector>

#include "base/imaging/imgImage.h"

// Rows of a picture laid in a ring of rowCount rows: row y at base + (y mod rowCount) x stride.
// A whole picture is the ring whose rowCount is its height; a streamed level keeps only a few
// bands of rows.
struct imgRowRing_S {
    uint8_t* base = nullptr;
    int rowCount = 0;
    size_t stride = 0;
    uint8_t* Row(int y) const { return base + size_t(y % rowCount) * stride; }
};

// Shrinks a source of one size to a target of another (each side 1 .. the source's side).
// Rows of the target can be computed apart, by several threads at once, with the same bytes
// as one call for all of them.
class imgShrinker_C {
public:
    imgShrinker_C(int sourceWidth, int sourceHeight, int targetWidth, int targetHeight);

    // Writes target rows [y0, y1) of out, which has the target size; source has the source size.
    void Rows(const imgImageView_S& source, imgImage_C& out, int y0, int y1) const;
    // The same between rings: the source rows that target rows [y0, y1) read must be in source.
    void Rows(const imgRowRing_S& source, const imgRowRing_S& out, int y0, int y1) const;
    // The first source row that target row y reads.
    int FirstSourceRow(int y) const;
    // The last source row that target row y reads: once the source is final down to it, the
    // row can be computed.
    int LastSourceRow(int y) const;

private:
    struct span_S {
        int first;   // first source index covered
        int count;   // source pixels covered, >= 1
        int weight;  // offset of the weights in weights_
    };
    static void BuildSpans(int from, int to, std::vector<span_S>& spans, std::vector<uint32_t>& weights);
    void GeneralRows(const imgRowRing_S& source, const imgRowRing_S& out, int y0, int y1) const;

    int sw_, sh_, tw_, th_;
    bool halfWidth_, halfHeight_;        // the exact 2:1 cases
    std::vector<span_S> xSpans_, ySpans_;
    std::vector<uint32_t> xWeights_, yWeights_;  // per span, summing to the source side
};

// The whole shrink in one call. False when the target size is not within 1 .. source size or
// memory runs out.
bool imgShrink(const imgImageView_S& source, int width, int height, imgImage_C& out);
