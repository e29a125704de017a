// String-keyed map of the handheld program: key text -> untyped value. The map owns its copies
// of the keys; the values belong to the caller, who frees them (ForEach visits them all).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

struct StrHashNode_S {
    std::u16string key;   // copy of the key, owned by the node
    uint32_t hash;        // StrHashMap_C::Hash of key
    void* value;          // owned by the caller; may be null
    StrHashNode_S* next;  // next node of the same bucket, null ends it
};

class StrHashMap_C {
public:
    // All buckets empty. A bucket count of 0 is taken as 1.
    explicit StrHashMap_C(size_t bucketCount);
    ~StrHashMap_C();  // frees the nodes and their keys, never the values
    StrHashMap_C(const StrHashMap_C&) = delete;
    StrHashMap_C& operator=(const StrHashMap_C&) = delete;

    // Keys compare by hash and then by the whole text, case-sensitively. A null key is the
    // empty text.
    StrHashNode_S* Find(std::u16string_view key) const;
    StrHashNode_S* Find(const char16_t* key) const { return Find(view(key)); }
    void* Lookup(std::u16string_view key) const;
    void* Lookup(const char16_t* key) const { return Lookup(view(key)); }
    // A present key gets the new value and the old one is returned (for the caller to free);
    // otherwise a node with a copy of the key goes to the head of its bucket and null is
    // returned.
    void* Set(std::u16string_view key, void* value);
    void* Set(const char16_t* key, void* value) { return Set(view(key), value); }

    // Visits every node (bucket by bucket, newest first within a bucket).
    void ForEach(const std::function<void(const std::u16string& key, void* value)>& visit) const;

    size_t BucketCount() const { return bucketCount_; }
    size_t Count() const { return count_; }

    // h = h x 32 + unit over the UTF-16 units, 32-bit unsigned.
    static uint32_t Hash(std::u16string_view key);

private:
    static std::u16string_view view(const char16_t* key) {
        return key ? std::u16string_view(key) : std::u16string_view();
    }

    size_t bucketCount_;
    size_t count_ = 0;
    std::unique_ptr<StrHashNode_S*[]> buckets_;  // bucketCount_ heads
};
