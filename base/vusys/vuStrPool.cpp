#include "base/vusys/vuStrPool.h"

#include <algorithm>
#include <cstring>

#include "base/vusys/vuChunk.h"
#include "base/vusys/vuFatal.h"

namespace {

struct entryHead_S {
    uint32_t hash;       // vuStrPool_C::Hash of the text
    uint32_t length;     // units without the terminator
    entryHead_S* next;   // bucket chain
};
static_assert(sizeof(entryHead_S) % vuChunkAlign == 0);

constexpr size_t smallestEntry = vuChunkRound(sizeof(entryHead_S) + sizeof(char16_t));
// Chunks still taking entries; older ones keep their few spare bytes unused.
constexpr size_t maxOpenChunks = 4;
constexpr size_t longestText = 0x7FFFFFF0;

// The text looked for: units in native byte order, not necessarily aligned.
struct lookupKey_S {
    const void* units;
    size_t length;
    uint32_t hash;
};

const char16_t emptyText[1] = {0};

char16_t* entryText(entryHead_S* e) {
    return reinterpret_cast<char16_t*>(reinterpret_cast<unsigned char*>(e) + sizeof(entryHead_S));
}
const char16_t* entryText(const entryHead_S* e) {
    return reinterpret_cast<const char16_t*>(reinterpret_cast<const unsigned char*>(e) +
                                             sizeof(entryHead_S));
}

uint32_t hashOfEntry(const void* entry) { return static_cast<const entryHead_S*>(entry)->hash; }
uint32_t hashOfKey(const void* key) { return static_cast<const lookupKey_S*>(key)->hash; }
bool entryMatches(const void* entry, const void* key) {
    const auto* e = static_cast<const entryHead_S*>(entry);
    const auto* k = static_cast<const lookupKey_S*>(key);
    return e->hash == k->hash && e->length == k->length &&
           std::memcmp(entryText(e), k->units, k->length * sizeof(char16_t)) == 0;
}
void* nextEntry(const void* entry) { return static_cast<const entryHead_S*>(entry)->next; }
void setNextEntry(void* entry, void* next) {
    static_cast<entryHead_S*>(entry)->next = static_cast<entryHead_S*>(next);
}

}  // namespace

vuStrPool_C::vuStrPool_C(size_t firstChunkBytes)
    : table_(hashOfEntry, hashOfKey, entryMatches, nextEntry, setNextEntry) {
    addChunk(firstChunkBytes);
}

vuStrPool_C::~vuStrPool_C() { vuChunkFreeChain(chunks_); }

uint32_t vuStrPool_C::Hash(std::u16string_view text) {
    uint32_t h = 0;
    for (char16_t c : text) h = h * 9u + c;
    return h;
}

const char16_t* vuStrPool_C::EmptyText() { return emptyText; }

bool vuStrPool_C::Owns(const void* p) const {
    if (p == emptyText) return true;
    const auto at = reinterpret_cast<uintptr_t>(p);
    auto it = std::upper_bound(ranges_.begin(), ranges_.end(), at,
                               [](uintptr_t a, const chunkRange_S& r) { return a < r.begin; });
    if (it == ranges_.begin()) return false;
    --it;
    return at - it->begin < it->size;
}

const char16_t* vuStrPool_C::Intern(const char16_t* text) {
    if (!text || !*text) return emptyText;
    if (Owns(text)) return text;
    const std::u16string_view view(text);
    return lookupOrAdd(view.data(), view.size(), Hash(view));
}

const char16_t* vuStrPool_C::Intern(std::u16string_view text) {
    const size_t end = text.find(u'\0');
    if (end != std::u16string_view::npos) text = text.substr(0, end);
    if (text.empty()) return emptyText;
    return lookupOrAdd(text.data(), text.size(), Hash(text));
}

const char16_t* vuStrPool_C::InternUnits(const void* units, size_t count) {
    // The hash and the end are found in one pass, each unit read by a copy since it may lie at
    // an odd address.
    const auto* bytes = static_cast<const unsigned char*>(units);
    uint32_t h = 0;
    size_t length = 0;
    for (; length < count; ++length) {
        char16_t c;
        std::memcpy(&c, bytes + length * sizeof(char16_t), sizeof c);
        if (c == 0) break;
        h = h * 9u + c;
    }
    if (length == 0) return emptyText;
    return lookupOrAdd(units, length, h);
}

const char16_t* vuStrPool_C::lookupOrAdd(const void* units, size_t length, uint32_t hash) {
    if (length > longestText) vuFatalError("Text of %zu characters is too long.", length);
    const lookupKey_S key{units, length, hash};
    if (auto* found = static_cast<entryHead_S*>(table_.Find(&key))) return entryText(found);

    auto* e = static_cast<entryHead_S*>(AllocEntry(sizeof(entryHead_S) + (length + 1) * sizeof(char16_t)));
    e->hash = key.hash;
    e->length = static_cast<uint32_t>(length);
    e->next = nullptr;
    char16_t* copy = entryText(e);
    std::memcpy(copy, units, length * sizeof(char16_t));
    copy[length] = 0;
    table_.Insert(e);
    return copy;
}

void* vuStrPool_C::AllocEntry(size_t bytes) {
    // The newest chunk with room takes the entry; a chunk that can no longer hold even the
    // smallest entry leaves the open list, and only the few newest chunks stay open at all, so
    // interning stays constant-time however many chunks a large database fills.
    for (size_t i = open_.size(); i-- > 0;) {
        vuChunk_S* chunk = open_[i];
        void* p = vuChunkCarve(chunk, bytes);
        if (!p) continue;
        usedBytes_ += vuChunkRound(bytes);
        if (chunk->left < smallestEntry) open_.erase(open_.begin() + static_cast<ptrdiff_t>(i));
        return p;
    }
    // A text longer than a standard chunk gets a chunk of its own size.
    const size_t standard = std::clamp(totalBytes_ / 8, laterChunkBytes, maxChunkBytes);
    vuChunk_S* chunk = addChunk(std::max(standard, vuChunkRound(bytes)));
    void* p = vuChunkCarve(chunk, bytes);
    usedBytes_ += vuChunkRound(bytes);
    if (chunk->left < smallestEntry) open_.pop_back();
    return p;
}

void vuStrPool_C::Reserve(size_t texts, size_t bytes) {
    table_.Reserve(table_.Count() + texts);
    size_t room = 0;
    for (const vuChunk_S* chunk : open_) room += chunk->left;
    if (bytes > room + laterChunkBytes) addChunk(bytes - room);
}

vuChunk_S* vuStrPool_C::addChunk(size_t bytes) {
    vuChunk_S* chunk = vuChunkCreate(bytes);
    chunk->nextChunk = chunks_;
    chunks_ = chunk;
    totalBytes_ += chunk->size;
    if (chunk->left >= smallestEntry) {
        open_.push_back(chunk);
        if (open_.size() > maxOpenChunks) open_.erase(open_.begin());
    }
    const chunkRange_S range{reinterpret_cast<uintptr_t>(chunk->buffer), chunk->size};
    ranges_.insert(std::upper_bound(ranges_.begin(), ranges_.end(), range,
                                    [](const chunkRange_S& a, const chunkRange_S& b) {
                                        return a.begin < b.begin;
                                    }),
                   range);
    return chunk;
}
