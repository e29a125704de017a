// JPEG files encoded in bands of rows on several threads and joined into the very bytes that one
// encode of the whole picture gives (imgEncodeJpeg: baseline, 4:2:0, imgJpegQuality, the
// standard Huffman tables, no restart markers).
//
// Why the join is exact:
//  1. Colour conversion, chroma downsampling and the DCT of a block read the pixels of its own
//     MCU row only (plus the picture's right edge, the same for every band), so a band whose
//     height is a multiple of the MCU height gives the same quantised blocks as the whole
//     picture does for those rows. The last band ends where the picture ends, so its bottom
//     edge is padded as the whole picture's is.
//  2. The entropy-coded data is the blocks' Huffman codes in MCU order, one bit stream. A band's
//     own stream differs from its part of the whole stream in two ways only: the first DC value
//     of each component is coded against 0 instead of against the last DC value of that
//     component in the band above, and the stream ends padded with 1-bits to a whole byte. The
//     join recodes those DC differences, leaves the padding out, concatenates the bits and
//     stuffs every 0xFF byte with 0x00 afresh.
//  3. The headers are the first band's with the picture's height in the frame header.
//  4. The join trusts nothing it has not read: every band must be baseline with three
//     components in one interleaved scan and no restart interval, have the first band's headers
//     but for the height, decode block by block to exactly its MCU count, and end in 1-bit
//     padding. Anything else (another library version's choices) makes the call encode the
//     whole picture at once instead, so the bytes are right either way.
#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>

#include "base/imaging/imgCodec.h"
#include "base/vusys/vuWorkPool.h"

namespace {

// Bands are at least this tall (rows); smaller pictures are encoded whole.
constexpr int minBandRows = 128;
// Bands per worker: enough that a slow band does not hold up the join for long.
constexpr int bandsPerWorker = 4;
constexpr int maxComponents = 3;

struct huffTable_S {
    bool defined = false;
    std::array<uint8_t, 512> fastLength{};  // codes of up to 9 bits, by their first 9 bits; 0: longer
    std::array<uint8_t, 512> fastSymbol{};
    std::array<int32_t, 17> maxCode{};      // largest code of each length; -1: none
    std::array<int32_t, 17> valueOffset{};  // symbol index = code + valueOffset[length]
    std::array<uint8_t, 256> symbols{};
    std::array<uint16_t, 256> code{};       // the code of each symbol
    std::array<uint8_t, 256> codeLength{};  // 0: the symbol has no code
};

// Builds the canonical code from the 16 counts and the symbols of a DHT table. False for a
// table that is not a prefix code.
bool buildTable(const uint8_t* counts, const uint8_t* values, int valueCount, huffTable_S& t) {
    t = huffTable_S();
    int32_t code = 0;
    int k = 0;
    for (int length = 1; length <= 16; ++length) {
        t.valueOffset[size_t(length)] = k - code;
        for (int i = 0; i < counts[length - 1]; ++i, ++k, ++code) {
            if (k >= valueCount || code >= (1 << length)) return false;
            const uint8_t symbol = values[k];
            t.symbols[size_t(k)] = symbol;
            t.code[symbol] = uint16_t(code);
            t.codeLength[symbol] = uint8_t(length);
            if (length <= 9)
                for (int fill = 0; fill < (1 << (9 - length)); ++fill) {
                    const size_t at = size_t((code << (9 - length)) | fill);
                    t.fastLength[at] = uint8_t(length);
                    t.fastSymbol[at] = symbol;
                }
        }
        t.maxCode[size_t(length)] = counts[length - 1] ? code - 1 : -1;
        code <<= 1;
    }
    t.defined = true;
    return true;
}

// Reads bits from the entropy data after byte stuffing was taken out; data carries eight
// zero bytes past its end, so a peek near the end reads zeros.
class bitReader_C {
public:
    bitReader_C(const uint8_t* data, uint64_t bits) : data_(data), bits_(bits) {}
    uint64_t Position() const { return pos_; }
    bool Overrun() const { return pos_ > bits_; }
    uint32_t Peek(int n) const {  // 1 <= n <= 32
        uint64_t v = 0;
        std::memcpy(&v, data_ + (pos_ >> 3), 8);
        v = __builtin_bswap64(v) << (pos_ & 7);
        return uint32_t(v >> (64 - n));
    }
    void Skip(int n) { pos_ += uint64_t(n); }
    int Bits(int n) {
        if (n == 0) return 0;
        const int v = int(Peek(n));
        pos_ += uint64_t(n);
        return v;
    }
    // The next Huffman symbol, or -1 when no code matches.
    int Decode(const huffTable_S& t) {
        const uint32_t head = Peek(16);
        const uint32_t fast = head >> 7;
        if (t.fastLength[fast]) {
            pos_ += t.fastLength[fast];
            return t.fastSymbol[fast];
        }
        for (int length = 10; length <= 16; ++length) {
            const int32_t code = int32_t(head >> (16 - length));
            if (code <= t.maxCode[size_t(length)]) {
                pos_ += uint64_t(length);
                return t.symbols[size_t(code + t.valueOffset[size_t(length)])];
            }
        }
        return -1;
    }

private:
    const uint8_t* data_;
    uint64_t bits_;
    uint64_t pos_ = 0;
};

// What one band's file holds, as the join needs it.
struct bandScan_S {
    std::vector<uint8_t> header;     // the bytes before the entropy-coded data
    size_t heightAt = 0;             // offset of the frame height (2 bytes) in header
    std::vector<uint8_t> data;       // entropy-coded data without stuffing, then 8 zero bytes
    uint64_t bits = 0;               // bits of the blocks, the padding left out
    int components = 0;
    std::array<uint64_t, maxComponents> dcStart{};  // first block of each component in scan
    std::array<uint64_t, maxComponents> dcEnd{};    // order: where its DC code and bits lie
    std::array<int, maxComponents> firstDc{};       // that block's DC value (coded against 0)
    std::array<int, maxComponents> lastDc{};        // the component's last DC value
    std::array<uint8_t, maxComponents> dcTable{};   // table numbers, in scan order
    std::array<huffTable_S, 4> dc, ac;              // tables by number
};

int extend(int v, int s) { return s && v < (1 << (s - 1)) ? v - (1 << s) + 1 : v; }

// Reads the headers, the tables and every block of one band (rule 4). False when the band is
// not what the join can take.
bool readBand(const uint8_t* file, size_t size, int width, int height, bandScan_S& scan) {
    if (size < 4 || file[0] != 0xFF || file[1] != 0xD8) return false;
    size_t at = 2;
    struct comp_S {
        int id, h, v;
    };
    std::array<comp_S, maxComponents> frame{};
    int frameComps = 0, hMax = 1, vMax = 1;
    bool sawFrame = false;
    std::array<int, maxComponents> scanComp{};  // frame index of each scan component
    std::array<uint8_t, maxComponents> acTable{};
    for (;;) {
        if (at + 4 > size || file[at] != 0xFF) return false;
        const uint8_t marker = file[at + 1];
        const size_t length = size_t(file[at + 2]) << 8 | file[at + 3];
        if (length < 2 || at + 2 + length > size) return false;
        const uint8_t* seg = file + at + 4;
        const size_t segSize = length - 2;
        if (marker == 0xC0) {
            if (segSize < 6 || seg[0] != 8) return false;
            if ((int(seg[1]) << 8 | seg[2]) != height || (int(seg[3]) << 8 | seg[4]) != width) return false;
            frameComps = seg[5];
            if (frameComps != maxComponents || segSize != size_t(6 + 3 * frameComps)) return false;
            for (int c = 0; c < frameComps; ++c) {
                frame[size_t(c)] = {seg[6 + 3 * c], seg[7 + 3 * c] >> 4, seg[7 + 3 * c] & 15};
                if (frame[size_t(c)].h < 1 || frame[size_t(c)].v < 1) return false;
                hMax = std::max(hMax, frame[size_t(c)].h);
                vMax = std::max(vMax, frame[size_t(c)].v);
            }
            scan.heightAt = at + 5;
            sawFrame = true;
        } else if (marker == 0xC4) {
            for (size_t p = 0; p < segSize;) {
                if (p + 17 > segSize) return false;
                const int kind = seg[p] >> 4, number = seg[p] & 15;
                if (kind > 1 || number > 3) return false;
                int count = 0;
                for (int i = 0; i < 16; ++i) count += seg[p + 1 + size_t(i)];
                if (count > 256 || p + 17 + size_t(count) > segSize) return false;
                huffTable_S& t = kind ? scan.ac[size_t(number)] : scan.dc[size_t(number)];
                if (!buildTable(seg + p + 1, seg + p + 17, count, t)) return false;
                p += 17 + size_t(count);
            }
        } else if (marker == 0xDA) {
            if (!sawFrame || segSize != size_t(1 + 2 * maxComponents + 3) || seg[0] != maxComponents) return false;
            for (int c = 0; c < maxComponents; ++c) {
                const int id = seg[1 + 2 * c];
                int found = -1;
                for (int f = 0; f < frameComps; ++f)
                    if (frame[size_t(f)].id == id) found = f;
                if (found < 0) return false;
                scanComp[size_t(c)] = found;
                scan.dcTable[size_t(c)] = seg[2 + 2 * c] >> 4;
                acTable[size_t(c)] = seg[2 + 2 * c] & 15;
                if (scan.dcTable[size_t(c)] > 3 || acTable[size_t(c)] > 3 || !scan.dc[scan.dcTable[size_t(c)]].defined ||
                    !scan.ac[acTable[size_t(c)]].defined)
                    return false;
            }
            if (seg[7] != 0 || seg[8] != 63 || seg[9] != 0) return false;
            at += 2 + length;
            break;
        } else if ((marker >= 0xC1 && marker <= 0xCF) || marker == 0xDD || marker == 0xDC || marker < 0xC0 || marker == 0xD8 ||
                   marker == 0xD9 || (marker >= 0xD0 && marker <= 0xD7)) {
            return false;  // not baseline, a restart interval, or not a header segment
        }
        at += 2 + length;
    }
    scan.components = maxComponents;
    scan.header.assign(file, file + at);

    // The entropy-coded data up to the end marker, stuffing taken out.
    scan.data.clear();
    scan.data.reserve(size - at + 8);
    bool ended = false;
    while (at < size) {
        const uint8_t* ff = static_cast<const uint8_t*>(std::memchr(file + at, 0xFF, size - at));
        const size_t stop = ff ? size_t(ff - file) : size;
        scan.data.insert(scan.data.end(), file + at, file + stop);
        if (!ff || stop + 1 >= size) return false;
        if (file[stop + 1] == 0x00) {
            scan.data.push_back(0xFF);
            at = stop + 2;
        } else if (file[stop + 1] == 0xD9 && stop + 2 == size) {
            ended = true;
            break;
        } else {
            return false;
        }
    }
    if (!ended) return false;
    const uint64_t totalBits = uint64_t(scan.data.size()) * 8;
    scan.data.insert(scan.data.end(), 8, 0);

    // Every block, in MCU order.
    const int64_t mcuColumns = (width + 8 * hMax - 1) / (8 * hMax);
    const int64_t mcuRows = (height + 8 * vMax - 1) / (8 * vMax);
    bitReader_C in(scan.data.data(), totalBits);
    std::array<int, maxComponents> dc{};
    for (int64_t mcu = 0; mcu < mcuColumns * mcuRows; ++mcu) {
        for (int c = 0; c < maxComponents; ++c) {
            const comp_S& comp = frame[size_t(scanComp[size_t(c)])];
            const huffTable_S& dcT = scan.dc[scan.dcTable[size_t(c)]];
            const huffTable_S& acT = scan.ac[acTable[size_t(c)]];
            for (int block = 0; block < comp.h * comp.v; ++block) {
                const uint64_t start = in.Position();
                const int s = in.Decode(dcT);
                if (s < 0 || s > 11) return false;
                dc[size_t(c)] += extend(in.Bits(s), s);
                if (mcu == 0 && block == 0) {
                    scan.dcStart[size_t(c)] = start;
                    scan.dcEnd[size_t(c)] = in.Position();
                    scan.firstDc[size_t(c)] = dc[size_t(c)];
                }
                for (int k = 1; k < 64;) {
                    const int rs = in.Decode(acT);
                    if (rs < 0) return false;
                    const int run = rs >> 4, bits = rs & 15;
                    if (bits == 0) {
                        if (run != 15) break;  // end of block
                        k += 16;
                    } else {
                        k += run;
                        in.Skip(bits);
                        ++k;
                    }
                    if (k > 64) return false;
                }
            }
            if (in.Overrun()) return false;
        }
    }
    scan.bits = in.Position();
    scan.lastDc = dc;
    // The padding: fewer than 8 bits, all ones, to the end of the data.
    const uint64_t pad = totalBits - scan.bits;
    if (scan.bits > totalBits || pad >= 8) return false;
    const unsigned ones = (1u << pad) - 1;
    if (pad && (scan.data[scan.bits >> 3] & ones) != ones) return false;
    return true;
}

// Appends entropy-coded bits to a file's bytes, 32 at a time, each 0xFF byte followed by 0x00.
// The bytes collect in out, which the caller hands on and empties now and then.
class bitWriter_C {
public:
    explicit bitWriter_C(std::vector<uint8_t>& out) : out_(out) {}
    void Put(uint32_t value, int n) {  // 0 <= n <= 32; value's bits above n are zero
        acc_ = (acc_ << n) | value;
        pending_ += n;
        if (pending_ >= 32) {
            pending_ -= 32;
            Store(uint32_t(acc_ >> pending_));
        }
    }
    // Bits [from, to) of data (stuffing already taken out, 8 zero bytes past the end).
    void Copy(const uint8_t* data, uint64_t from, uint64_t to) {
        uint64_t pos = from;
        for (; pos + 32 <= to; pos += 32) Put(peek32(data, pos), 32);
        if (pos < to) {
            const int n = int(to - pos);
            Put(peek32(data, pos) >> (32 - n), n);
        }
    }
    // Pads the last byte with 1-bits, as libjpeg does, and writes what is left.
    void Finish() {
        if (pending_ & 7) Put((1u << (8 - (pending_ & 7))) - 1, 8 - (pending_ & 7));
        for (; pending_ >= 8; pending_ -= 8) Byte(uint8_t(acc_ >> (pending_ - 8)));
    }

private:
    static uint32_t peek32(const uint8_t* data, uint64_t pos) {
        uint64_t v = 0;
        std::memcpy(&v, data + (pos >> 3), 8);
        return uint32_t((__builtin_bswap64(v) << (pos & 7)) >> 32);
    }
    void Byte(uint8_t b) {
        out_.push_back(b);
        if (b == 0xFF) out_.push_back(0);
    }
    void Store(uint32_t word) {
        // Any byte 0xFF is a zero byte of ~word.
        const uint32_t inverse = ~word;
        if (((inverse - 0x01010101u) & ~inverse & 0x80808080u) == 0) {
            const size_t at = out_.size();
            out_.resize(at + 4);
            const uint32_t big = __builtin_bswap32(word);
            std::memcpy(out_.data() + at, &big, 4);
        } else {
            for (int shift = 24; shift >= 0; shift -= 8) Byte(uint8_t(word >> shift));
        }
    }
    std::vector<uint8_t>& out_;
    uint64_t acc_ = 0;
    int pending_ = 0;  // bits in acc_ not yet written, < 32 between calls
};

// Codes a DC difference with table t. False when t has no code for its size class.
bool putDc(bitWriter_C& w, const huffTable_S& t, int diff) {
    const int magnitude = diff < 0 ? -diff : diff;
    const int s = magnitude ? 32 - __builtin_clz(unsigned(magnitude)) : 0;
    if (s > 11 || !t.codeLength[size_t(s)]) return false;
    w.Put(t.code[size_t(s)], t.codeLength[size_t(s)]);
    if (s) w.Put(uint32_t(diff < 0 ? diff + (1 << s) - 1 : diff), s);
    return true;
}

// Appends band k (k > 0 joins to the DC values the band above ended with).
bool joinBand(bitWriter_C& w, const bandScan_S& band, const bandScan_S* above) {
    if (!above) {
        w.Copy(band.data.data(), 0, band.bits);
        return true;
    }
    uint64_t from = 0;
    for (int c = 0; c < band.components; ++c) {
        w.Copy(band.data.data(), from, band.dcStart[size_t(c)]);
        if (!putDc(w, band.dc[band.dcTable[size_t(c)]], band.firstDc[size_t(c)] - above->lastDc[size_t(c)])) return false;
        from = band.dcEnd[size_t(c)];
    }
    w.Copy(band.data.data(), from, band.bits);
    return true;
}

bool sameHeaderButHeight(const bandScan_S& a, const bandScan_S& b) {
    if (a.header.size() != b.header.size() || a.heightAt != b.heightAt) return false;
    return std::memcmp(a.header.data(), b.header.data(), a.heightAt) == 0 &&
           std::memcmp(a.header.data() + a.heightAt + 2, b.header.data() + b.heightAt + 2,
                       a.header.size() - a.heightAt - 2) == 0;
}

}  // namespace

bool imgEncodeJpegInBands(const imgImageView_S& view, vuWorkPool_C& pool, const imgBytesOut_F& write,
                          std::u16string& error, const imgBandFill_F& fill, const imgBandProgress_F& progress) {
    // The file goes out in pieces of about this size, from one buffer used again and again.
    constexpr size_t pieceBytes = size_t(1) << 20;
    std::vector<uint8_t> out;
    const auto writeAll = [&] {
        if (out.empty()) return true;
        const bool ok = write(out.data(), out.size());
        out.clear();
        if (!ok) error = u"JPEG: the file cannot be written";
        return ok;
    };
    const int workers = pool.Workers();
    // Bands are whole MCU rows (16 pixel rows for 4:2:0).
    const int wanted = std::max(1, workers * bandsPerWorker);
    const int bandRows = std::max(minBandRows, (view.height / wanted + 15) / 16 * 16);
    const int bands = (view.height + bandRows - 1) / bandRows;
    const auto whole = [&] {
        if (fill) fill(0, view.height);
        if (progress && !progress(0, 1)) {
            error = u"JPEG: cancelled";
            return false;
        }
        return imgEncodeMemory(view, imgFormat_E::Jpeg, out, error) && writeAll();
    };
    if (workers == 1 || bands < 2 || !view.pixels || !imgSizeAllowed(view.width, view.height)) return whole();

    std::vector<std::unique_ptr<imgJpegEncoder_C>> encoders(static_cast<size_t>(workers));
    for (auto& e : encoders) e = std::make_unique<imgJpegEncoder_C>();
    enum bandState_E : char { waiting, read, failed, notJoinable };
    std::vector<bandScan_S> scans(static_cast<size_t>(bands));
    std::vector<bandState_E> state(static_cast<size_t>(bands), waiting);
    std::mutex lock;
    std::condition_variable changed;
    std::atomic<bool> cancelled{false}, encodeWhole{false};
    std::u16string encodeError;
    for (int b = 0; b < bands; ++b) {
        pool.Submit([&, b](int worker) {
            bandState_E result = failed;
            if (!cancelled) {
                const int y0 = b * bandRows, y1 = std::min(view.height, y0 + bandRows);
                // The fill runs whatever happens next: a whole encode after all needs it too.
                if (fill) fill(y0, y1);
                imgImageView_S band = view;
                band.pixels = view.Row(y0);
                band.height = y1 - y0;
                imgJpegEncoder_C& encoder = *encoders[size_t(worker)];
                std::u16string why;
                if (encodeWhole) {
                    result = notJoinable;
                } else if (encoder.Encode(band, why)) {
                    result = readBand(encoder.Data(), encoder.Size(), band.width, band.height, scans[size_t(b)]) ? read
                                                                                                              : notJoinable;
                } else {
                    std::lock_guard<std::mutex> g(lock);
                    if (encodeError.empty()) encodeError = why;
                }
            }
            {
                std::lock_guard<std::mutex> g(lock);
                state[size_t(b)] = result;
            }
            changed.notify_all();
        });
    }
    // The join, band by band as they come (the calling thread).
    out.reserve(pieceBytes + (size_t(1) << 16));
    bitWriter_C writer(out);
    bool failedBand = false, writeFailed = false, written = false;
    for (int b = 0; b < bands && !cancelled && !failedBand && !encodeWhole; ++b) {
        bandState_E result = waiting;
        while (result == waiting) {
            {
                std::unique_lock<std::mutex> g(lock);
                changed.wait_for(g, std::chrono::milliseconds(20), [&] { return state[size_t(b)] != waiting; });
                result = state[size_t(b)];
            }
            if (result == waiting && progress && !progress(b, bands)) cancelled = true;
            if (cancelled) break;
        }
        if (result == waiting) break;
        bandScan_S& scan = scans[size_t(b)];
        if (result == failed) {
            failedBand = true;
        } else if (result == notJoinable || (b > 0 && !sameHeaderButHeight(scans[0], scan))) {
            encodeWhole = true;
        } else {
            if (b == 0) {
                out.assign(scan.header.begin(), scan.header.end());
                out[scan.heightAt] = uint8_t(view.height >> 8);
                out[scan.heightAt + 1] = uint8_t(view.height & 0xFF);
            }
            if (!joinBand(writer, scan, b ? &scans[size_t(b - 1)] : nullptr)) encodeWhole = true;
            // The band above is no longer needed.
            if (b > 0) std::vector<uint8_t>().swap(scans[size_t(b - 1)].data);
            if (!encodeWhole && out.size() >= pieceBytes) {
                written = true;
                writeFailed = !writeAll();
                if (writeFailed) cancelled = true;
            }
            if (progress && !progress(b + 1, bands)) cancelled = true;
        }
    }
    pool.Wait();
    if (writeFailed) return false;
    if (cancelled || failedBand || !encodeError.empty()) {
        error = cancelled ? u"JPEG: cancelled" : encodeError.empty() ? u"JPEG: cannot be encoded" : encodeError;
        return false;
    }
    if (encodeWhole) {
        // Rule 4: the bands were not what the join takes; every band has had its fill. What
        // went out is taken back first.
        out.clear();
        if (written && !write(nullptr, 0)) {
            error = u"JPEG: the file cannot be written";
            return false;
        }
        return imgEncodeMemory(view, imgFormat_E::Jpeg, out, error) && writeAll();
    }
    writer.Finish();
    out.push_back(0xFF);
    out.push_back(0xD9);
    return writeAll();
}

bool imgEncodeJpegInBands(const imgImageView_S& view, vuWorkPool_C& pool, std::vector<uint8_t>& out,
                          std::u16string& error, const imgBandFill_F& fill, const imgBandProgress_F& progress) {
    out.clear();
    const bool ok = imgEncodeJpegInBands(
        view, pool,
        [&out](const uint8_t* data, size_t size) {
            if (!data) out.clear();
            else out.insert(out.end(), data, data + size);
            return true;
        },
        error, fill, progress);
    if (!ok) out.clear();
    return ok;
}
