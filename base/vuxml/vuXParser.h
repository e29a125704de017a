// The checking parser of the XML layer: reads a UTF-16 file, checks every element against a
// static table of allowed tags and attributes (the DTD table) and builds an element tree whose
// names and texts are interned in a string pool.
//
// Input: a file that starts with the byte-order mark FF FE followed by UTF-16LE units, at most
// vuXParser_C::maxFileBytes bytes (the header files it reads also come out of archives). A unit
// 0 ends the input. The tree and every name live until the parser is destroyed; pooled names
// live as long as their pool.
//
// Every result is the boolean of ParseFile and the log text; nothing throws. The first error a
// callback finds stops the parse and its message stays the log's text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "base/vusys/vuWString.h"
#include "base/vuxml/vuXml.h"
#include "base/vuxml/vuXmlDtd.h"

class vuStrPool_C;

// Node kinds of the element tree.
enum : uint16_t { vuXNodeElement = 2, vuXNodeAttribute = 3, vuXNodeText = 4 };

struct vuXElement_S;

// Every node starts with this header.
struct vuXNode_S {
    uint16_t kind;          // vuXNodeElement, vuXNodeAttribute or vuXNodeText
    uint16_t level;         // root element 0, its children 1, ...; attributes element + 1,
                            // texts element + 2
    vuXElement_S* parent;   // the element; null for the root element
    vuXNode_S* next;        // next sibling of the same kind, null at the end
    const char16_t* name;   // element or attribute name, or a text node's text; pooled
};

struct vuXAttribute_S : vuXNode_S {
    const char16_t* value;  // pooled; the shared empty text when the attribute had none
};

struct vuXText_S : vuXNode_S {};

struct vuXElement_S : vuXNode_S {
    uint16_t attributeCount;
    uint16_t childCount;
    uint16_t textCount;
    vuXAttribute_S* attributeHead;  // in document order
    vuXAttribute_S* attributeTail;
    vuXElement_S* childHead;
    vuXElement_S* childTail;
    vuXText_S* textHead;            // one node per piece of character data expat delivered
    vuXText_S* textTail;
};

// The node pool: 4096-byte blocks, newest first; nodes are never freed one by one.
class vuXNodePool_C {
public:
    static constexpr size_t blockBytes = 4096;
    vuXNodePool_C();
    ~vuXNodePool_C();
    vuXNodePool_C(const vuXNodePool_C&) = delete;
    vuXNodePool_C& operator=(const vuXNodePool_C&) = delete;
    // Zero-filled memory of at least size bytes, aligned for any node; null for a request
    // larger than a block.
    void* Alloc(size_t size);

private:
    struct freeBytes_S {
        void operator()(char* p) const noexcept;
    };
    struct block_S {
        size_t size;      // bytes of the data area
        size_t freeBytes;
        std::unique_ptr<char, freeBytes_S> base;
        char* cursor;
        std::unique_ptr<block_S> next;
    };
    block_S* AddBlock();
    std::unique_ptr<block_S> head_;
};

struct vuXDtd_S;
struct vuXDtdTag_S;

class vuXParser_C : public vuXml_T<vuXml_A> {
public:
    // The largest file ParseFile reads. The layer reads project headers (a few hundred bytes),
    // which also arrive from archives; a larger file is refused before parsing.
    static constexpr long maxFileBytes = 64 * 1024;

    // With no pool the parser owns one (first chunk 4096 bytes). The DTD object is built from
    // table (the program's table unless a test gives another) and its messages go to the log.
    explicit vuXParser_C(vuStrPool_C* pool = nullptr, const vuXmlDtdRow_S* table = vuXmlDtdTable);
    ~vuXParser_C() override;

    // Parses the file; afterwards GetRoot (null on failure) and GetLog can be read.
    bool ParseFile(const char16_t* path);

    const vuXElement_S* GetRoot() const { return root_; }
    const vuWString_C& GetLog() const { return log_; }
    bool IsDtdFailed() const { return dtdFailed_ != 0; }

    void OnStartElement(const char16_t* name, const char16_t** attributes) override;
    void OnEndElement(const char16_t* name) override;
    void OnCharacterData(const char16_t* text, int length) override;
    void OnPostCreate() override;

private:
    void BuildDtd(const vuXmlDtdRow_S* table);
    bool AddDtdAttribute(vuXDtdTag_S* tag, const vuWString_C& spec);
    vuXDtdTag_S* FindTag(const char16_t* pooledName) const;
    // Sets the error flag and stops expat; the message is already in the log.
    void Reject();
    void* NewNode(size_t size);

    uint8_t error_ = 0;       // a callback found an error; the parse stops
    uint8_t dtdInUse_ = 1;
    uint8_t dtdFailed_ = 0;   // building the DTD object failed: every parse fails
    std::unique_ptr<vuStrPool_C> ownPool_;  // set when no pool was given
    vuStrPool_C* pool_ = nullptr;           // ownPool_ or the caller's
    vuXNodePool_C nodes_;
    vuWString_C log_;
    vuXElement_S* root_ = nullptr;
    vuXElement_S* current_ = nullptr;
    int depth_ = 0;           // 0 outside the root element
    std::unique_ptr<vuXDtd_S> dtd_;  // its tags live in nodes_
};

// Owns one parser at a time and collects the DTD messages of each in its own log.
class XmlDomLoader_C {
public:
    // Over a given pool and log (neither owned).
    XmlDomLoader_C(vuStrPool_C* pool, vuWString_C* log);
    // With a pool of its own (first chunk 1024 bytes) and a log of its own.
    XmlDomLoader_C();
    ~XmlDomLoader_C();
    XmlDomLoader_C(const XmlDomLoader_C&) = delete;
    XmlDomLoader_C& operator=(const XmlDomLoader_C&) = delete;

    // Discards the previous parser, builds a new one over the loader's pool, appends its DTD
    // messages to the loader's log and parses the file. The parse's own messages stay in the
    // parser's log.
    bool ParseFile(const char16_t* path, const vuXmlDtdRow_S* table = vuXmlDtdTable);

    const vuXElement_S* GetRoot() const { return parser_ ? parser_->GetRoot() : nullptr; }
    const vuXParser_C* GetParser() const { return parser_.get(); }
    const vuWString_C& GetLog() const { return *log_; }

private:
    std::unique_ptr<vuStrPool_C> ownPool_;  // set by the default constructor
    vuStrPool_C* pool_ = nullptr;           // ownPool_ or the caller's
    vuWString_C* log_ = nullptr;
    vuWString_C ownLog_;
    std::unique_ptr<vuXParser_C> parser_;   // destroyed before the pool its names live in
};
