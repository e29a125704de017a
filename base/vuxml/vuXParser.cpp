/*
 * Builds a validator of tags, parents and attributes from a static table of tag rows, then drives
 * expat over a UTF-16 file and turns its callbacks into an element tree. The constructor interns
 * the table's names and links tag, parent, attribute and value entries inside the node pool.
 * ParseFile reads the file in chunks and feeds them to Parse, while the element and character
 * callbacks check each event against those entries and hang new nodes off current_. The first
 * failed check logs one message and stops expat through Reject.
 */
#include "base/vuxml/vuXParser.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "base/vusys/vuFatal.h"
#include "base/vusys/vuStrPool.h"
#include "base/vuxml/Utf16File.h"

// The DTD object. Its entries live in the parser's node pool and their names in the parser's
// string pool, so every name comparison below is a pointer comparison.
struct vuXDtdValue_S {
    const char16_t* value;  // pooled
    vuXDtdValue_S* next;
};

struct vuXDtdAttribute_S {
    const char16_t* name;   // pooled
    vuXDtdAttribute_S* next;
    uint8_t type;           // vuXmlAttrS ... vuXmlAttrN
    uint16_t valueCount;    // listed values of an "F" or "O" attribute
    vuXDtdValue_S* values;
};

struct vuXDtdParent_S {
    vuXDtdTag_S* tag;
    vuXDtdParent_S* next;
};

struct vuXDtdTag_S {
    const char16_t* name;   // pooled
    vuXDtdTag_S* next;
    uint8_t textAllowed;
    uint8_t mayBeRoot;      // 1 until a parent is listed
    uint16_t parentCount;
    uint16_t attributeCount;
    vuXDtdParent_S* parents;
    vuXDtdAttribute_S* attributes;
};

struct vuXDtd_S {
    uint8_t failed = 0;
    vuXParser_C* parser = nullptr;
    vuWString_C scratch;    // each message is formatted here before it joins the log
    uint16_t tagCount = 0;
    vuXDtdTag_S* tags = nullptr;
};

namespace {

// Nodes hold pointers; 8-byte steps keep every one of them aligned.
constexpr size_t nodeAlign = 8;
// Units per chunk fed to expat; a chunk buffer holds one more for the terminator.
constexpr int chunkUnits = 4095;

// Walks to the last next link and stores item there, so lists keep insertion order; each append
// costs the length of the list.
template <class T>
void appendToList(T*& head, T* item) {
    T** link = &head;
    while (*link) link = &(*link)->next;
    *link = item;
}

// Only tab, LF and space count as blank; an empty piece is blank too, and blank pieces make no
// text node.
bool isBlankText(const char16_t* text, int length) {
    for (int i = 0; i < length; ++i) {
        if (text[i] != 9 && text[i] != 10 && text[i] != 32) return false;
    }
    return true;
}

bool isValidAttributeType(uint8_t type) { return type >= 1 && type <= 8 && type != 6; }

// Maps the one-letter type of a table attribute spec to its constant; any other letter gives 0,
// which AddDtdAttribute rejects.
uint8_t attributeTypeOfLetter(char16_t letter) {
    switch (letter) {
        case u'S': return vuXmlAttrS;
        case u'F': return vuXmlAttrF;
        case u'O': return vuXmlAttrO;
        case u'A': return vuXmlAttrA;
        case u'P': return vuXmlAttrP;
        case u'T': return vuXmlAttrT;
        case u'N': return vuXmlAttrN;
        default: return 0;
    }
}

// Reads up to chunkUnits units into buffer (0-terminated) and returns how many. A unit 0 ends
// the whole input (ended is set); so does the end of the file. The file is read as units: a
// lone byte left at its end is no unit and is dropped (a cut document still fails, since its
// elements are not closed).
int readChunk(Utf16File_C& file, char16_t* buffer, bool& ended) {
    int count = 0;
    // For example, a file of 5000 units after the mark gives chunks of 4095 and 905 units, and the
    // second sets ended at the end of the file; the next call then returns 0 without reading.
    while (!ended && count < chunkUnits) {
        char16_t unit = 0;
        const int got = file.ReadUnit(&unit);
        if (got <= 0) {
            ended = true;
        } else if (unit == 0) {
            ended = true;
        } else {
            buffer[count++] = unit;
        }
    }
    buffer[count] = 0;
    return count;
}

}  // namespace

// ---- node pool ----

vuXNodePool_C::vuXNodePool_C() { AddBlock(); }

void vuXNodePool_C::freeBytes_S::operator()(char* p) const noexcept { std::free(p); }

vuXNodePool_C::~vuXNodePool_C() {
    // One block at a time: the chain's own destructors would recurse once per block.
    while (head_) head_ = std::move(head_->next);
}

// calloc gives the zero-filled memory Alloc promises; the new block becomes the head and takes the
// old chain as its next.
vuXNodePool_C::block_S* vuXNodePool_C::AddBlock() {
    char* data = static_cast<char*>(std::calloc(1, blockBytes));
    if (!data) vuFatalError("Out of memory in the XML node pool.");
    head_.reset(new block_S{blockBytes, blockBytes, std::unique_ptr<char, freeBytes_S>(data), data,
                            std::move(head_)});
    return head_.get();
}

void* vuXNodePool_C::Alloc(size_t size) {
    // Rounds up to a multiple of 8: a 20-byte request takes 24 bytes, while 0 stays 0 and is
    // refused.
    size = (size + nodeAlign - 1) / nodeAlign * nodeAlign;
    if (size == 0 || size > blockBytes) return nullptr;
    block_S* block = head_.get();
    while (block && block->freeBytes < size) block = block->next.get();
    if (!block) block = AddBlock();
    void* p = block->cursor;
    block->cursor += size;
    block->freeBytes -= size;
    return p;
}

// ---- parser ----

vuXParser_C::vuXParser_C(vuStrPool_C* pool, const vuXmlDtdRow_S* table) {
    if (!pool) {
        ownPool_ = std::make_unique<vuStrPool_C>(4096);
        pool = ownPool_.get();
    }
    pool_ = pool;
    dtdInUse_ = 1;
    BuildDtd(table);
    // The failure is copied so that every later ParseFile refuses at once.
    dtdFailed_ = dtd_->failed;
}

vuXParser_C::~vuXParser_C() = default;

void* vuXParser_C::NewNode(size_t size) {
    void* p = nodes_.Alloc(size);
    VU_ASSERT(p != nullptr);  // every node type is far smaller than a block
    return p;
}

// Compares pointers, so pooledName must come from the pool the table names were interned in; an
// unpooled string with equal text never matches.
vuXDtdTag_S* vuXParser_C::FindTag(const char16_t* pooledName) const {
    for (vuXDtdTag_S* tag = dtd_->tags; tag; tag = tag->next) {
        if (tag->name == pooledName) return tag;
    }
    return nullptr;
}

// Works in two passes: the first creates one tag per row, so the second can resolve parent names
// that refer to rows further down. A failing row is reported and skipped, the rest of the table is
// still built, and dtd.failed is set.
void vuXParser_C::BuildDtd(const vuXmlDtdRow_S* table) {
    dtd_ = std::make_unique<vuXDtd_S>();
    dtd_->parser = this;
    vuXDtd_S& dtd = *dtd_;
    // Each message is formatted into the scratch text first, then joins the log.
    auto report = [&](const char16_t* format, const auto&... args) {
        dtd.scratch.Format(format, args...);
        log_.Append(dtd.scratch);
        dtd.failed = 1;
    };
    // Splits a row's list; false (reported) when the pieces do not match the row's count.
    auto splitCounted = [&](const vuXmlDtdRow_S& row, const char16_t* text, const char16_t* delims,
                            int expected, const char16_t* mismatch,
                            std::vector<vuWString_C>& pieces) {
        vuWString_C list(text);
        list.TrimRight(u' ');
        if (list.Tokenize(delims, pieces) == expected) return true;
        report(mismatch, expected, list, row.tag);
        return false;
    };

    // A null table or a row with a null tag ends the table.
    for (const vuXmlDtdRow_S* row = table; row && row->tag; ++row) {
        auto* tag = new (NewNode(sizeof(vuXDtdTag_S))) vuXDtdTag_S{};
        tag->name = pool_->Intern(row->tag);
        tag->textAllowed = row->textAllowed;
        tag->mayBeRoot = 1;
        appendToList(dtd.tags, tag);
        ++dtd.tagCount;
    }

    // Tags were appended in row order, so tag advances in step with row.
    vuXDtdTag_S* tag = dtd.tags;
    for (const vuXmlDtdRow_S* row = table; row && row->tag; ++row, tag = tag->next) {
        std::vector<vuWString_C> pieces;
        // If the number of pieces differs from parentCount, no parents are added and the tag stays
        // a possible root.
        if (row->parentCount > 0 &&
            splitCounted(*row, row->parents, u":", row->parentCount,
                         u"Error: (DTD table) parent no (%d), and list (%s) are not consistent in "
                         u"tag (%s)\n",
                         pieces)) {
            for (const vuWString_C& piece : pieces) {
                vuXDtdTag_S* parent = FindTag(pool_->Intern(piece.c_str()));
                // An unknown parent is reported, but the other pieces are still linked.
                if (!parent) {
                    report(u"Error: (DTD table) can not find the parent tag (%s) of tag (%s)\n",
                           piece, row->tag);
                    continue;
                }
                appendToList(tag->parents,
                             new (NewNode(sizeof(vuXDtdParent_S))) vuXDtdParent_S{parent, nullptr});
                ++tag->parentCount;
                // A tag with at least one resolved parent can no longer be the root element.
                tag->mayBeRoot = 0;
            }
        }
        pieces.clear();
        if (row->attributeCount > 0 &&
            splitCounted(*row, row->attributes, u";", row->attributeCount,
                         u"Error: (DTD table) attribute no (%d), and list (%s) are not consistent "
                         u"in tag (%s)\n",
                         pieces)) {
            for (const vuWString_C& piece : pieces) {
                if (!AddDtdAttribute(tag, piece)) {
                    report(u"Error: (DTD table), wrong attribute data (%s).\n", piece);
                }
            }
        }
    }
}

bool vuXParser_C::AddDtdAttribute(vuXDtdTag_S* tag, const vuWString_C& spec) {
    std::vector<vuWString_C> parts;
    // A spec reads name:letter, optionally followed by listed values; for example, "a:F:x:y" gives
    // attribute a of type F with values x and y, while "a:FF" or a bare "a" fails.
    if (spec.Tokenize(u":", parts) < 2 || parts[1].GetLength() != 1) return false;
    const uint8_t type = attributeTypeOfLetter(parts[1].GetAt(0));
    if (type == 0) return false;
    auto* attribute = new (NewNode(sizeof(vuXDtdAttribute_S))) vuXDtdAttribute_S{};
    attribute->name = pool_->Intern(parts[0].c_str());
    attribute->type = type;
    // Values after the letter are kept only for F and O attributes; other types ignore them.
    if (type == vuXmlAttrF || type == vuXmlAttrO) {
        for (size_t i = 2; i < parts.size(); ++i) {
            auto* value = new (NewNode(sizeof(vuXDtdValue_S)))
                vuXDtdValue_S{pool_->Intern(parts[i].c_str()), nullptr};
            appendToList(attribute->values, value);
            ++attribute->valueCount;
        }
    }
    appendToList(tag->attributes, attribute);
    ++tag->attributeCount;
    return true;
}

void vuXParser_C::OnPostCreate() {
    EnableElementHandler();
    EnableCharacterDataHandler();
}

void vuXParser_C::Reject() {
    error_ = 1;
    // Nothing after the first error may replace its message: expat stops at once.
    StopParser();
}

bool vuXParser_C::ParseFile(const char16_t* path) {
    if (dtdFailed_) {
        log_.Append(u"--- Parsing failed on init DTD table. \n");
        return false;
    }
    // State of a previous parse is reset, but its nodes stay in the pool until the parser is
    // destroyed.
    error_ = 0;
    depth_ = 0;
    root_ = nullptr;
    current_ = nullptr;

    Utf16File_C file;
    if (!file.Open(Utf16File_C::modeRead, path)) {
        log_.Format(u"Error: open %s file failed.\n", path);
        return false;
    }
    const long long sizeBytes = file.SizeBytes();
    // The size includes the two-byte mark; the check runs before expat is created, so an oversized
    // file is never parsed.
    if (sizeBytes > maxFileBytes) {
        log_.Format(u"Error: %s file is too large (%lld bytes, at most %ld).\n", path, sizeBytes,
                    maxFileBytes);
        file.Close();
        return false;
    }
    if (!Create()) {
        log_.Format(u"Error: internal error for creating xml parser. (for %s file)\n", path);
        file.Close();
        return false;
    }

    // Two buffers alternate, so each chunk is read into the buffer not passed to the previous
    // Parse call.
    std::vector<char16_t> buffers[2] = {std::vector<char16_t>(chunkUnits + 1),
                                        std::vector<char16_t>(chunkUnits + 1)};
    bool ended = false;
    int which = 0;
    int count = readChunk(file, buffers[which].data(), ended);
    bool accepted = true;
    // The loop ends on an empty chunk, a callback error or a chunk expat refused; a file with
    // nothing after the mark skips the loop and goes straight to the final call.
    while (count > 0 && !error_ && accepted) {
        accepted = Parse(buffers[which].data(), count, false);
        which = 1 - which;
        count = readChunk(file, buffers[which].data(), ended);
    }
    // The final call with the final flag set lets expat report a document whose elements are not
    // closed.
    if (accepted && !error_) accepted = Parse(nullptr, 0, true);
    // When a callback rejected, its own message is already logged, so expat's message is added
    // only for expat's own refusals.
    if (!accepted && !error_) {
        const char16_t* text = GetErrorString();
        log_.Format(u"Error: %s (ln:%d, col:%d).\n", text, GetCurrentLineNumber(),
                    GetCurrentColumnNumber());
    }
    file.Close();

    if (accepted && !error_) {
        log_.Append(u"--- Parsing ");
        log_.Append(path);
        log_.Append(u" successed. \n");
        return true;
    }
    // On failure the tree is hidden, though its nodes remain allocated until the parser is
    // destroyed.
    root_ = nullptr;
    current_ = nullptr;
    log_.Append(u"--- Parsing ");
    log_.Append(path);
    log_.Append(u" failed. \n");
    return false;
}

void vuXParser_C::OnStartElement(const char16_t* name, const char16_t** attributes) {
    if (error_) return;

    const char16_t* tagName = pool_->Intern(name);
    vuXDtdTag_S* tag = FindTag(tagName);
    bool allowed = false;
    // At depth 0 only a tag never given a parent is accepted; deeper, the tag must list the
    // current element among its parents. An unknown tag is never allowed.
    if (tag && depth_ == 0) {
        allowed = tag->mayBeRoot != 0;
    } else if (tag && current_) {
        for (vuXDtdParent_S* p = tag->parents; p && !allowed; p = p->next) {
            allowed = p->tag->name == current_->name;
        }
    }
    if (!allowed) {
        log_.Format(u"Error: Invalid tag name %s (ln:%d, col:%d).\n", name,
                    GetCurrentLineNumber(), GetCurrentColumnNumber());
        Reject();
        return;
    }

    std::vector<const char16_t*> pooled;
    // expat passes attributes as name and value pairs ending at a null name. All are checked
    // before any node is built, so a rejected attribute leaves the tree without the element.
    for (const char16_t** a = attributes; a && a[0]; a += 2) {
        const char16_t* attrName = pool_->Intern(a[0]);
        const char16_t* attrValue = a[1] ? pool_->Intern(a[1]) : nullptr;
        const vuXDtdAttribute_S* declared = tag->attributes;
        // A declared entry counts only if its name matches and its type passes
        // isValidAttributeType.
        while (declared && !(declared->name == attrName && isValidAttributeType(declared->type))) {
            declared = declared->next;
        }
        if (!declared) {
            log_.Format(u"Error: Invalid tag (%s) attribute %s=%s (ln:%d, col:%d).\n", name, a[0],
                        a[1], GetCurrentLineNumber(), GetCurrentColumnNumber());
            Reject();
            return;
        }
        pooled.push_back(attrName);
        pooled.push_back(attrValue);
    }

    auto* element = new (NewNode(sizeof(vuXElement_S))) vuXElement_S{};
    element->kind = vuXNodeElement;
    // level is the depth before this element is entered, so the root gets 0.
    element->level = static_cast<uint16_t>(depth_);
    element->name = tagName;
    element->parent = current_;
    if (depth_ == 0) {
        root_ = element;
    } else {
        // Children are appended at childTail, which keeps document order in constant time.
        if (current_->childTail) current_->childTail->next = element;
        else current_->childHead = element;
        current_->childTail = element;
        ++current_->childCount;
    }
    ++depth_;
    current_ = element;

    for (size_t i = 0; i < pooled.size(); i += 2) {
        auto* attribute = new (NewNode(sizeof(vuXAttribute_S))) vuXAttribute_S{};
        attribute->kind = vuXNodeAttribute;
        attribute->level = static_cast<uint16_t>(element->level + 1);
        attribute->parent = element;
        attribute->name = pooled[i];
        // A missing value gets the pooled empty text, so value is never null, and the element is
        // then rejected; the error_ check keeps only the first such message.
        attribute->value = pooled[i + 1] ? pooled[i + 1] : pool_->Intern(u"");
        if (element->attributeTail) element->attributeTail->next = attribute;
        else element->attributeHead = attribute;
        element->attributeTail = attribute;
        ++element->attributeCount;
        if (!pooled[i + 1] && !error_) {
            log_.Format(u"Error: no value in attribute (%s) of tag (%s) (ln:%d, col:%d).\n",
                        pooled[i], tagName, GetCurrentLineNumber(), GetCurrentColumnNumber());
            Reject();
        }
    }
}

void vuXParser_C::OnEndElement(const char16_t*) {
    if (error_ || !current_) return;
    current_ = current_->parent;
    --depth_;
}

void vuXParser_C::OnCharacterData(const char16_t* text, int length) {
    // Whitespace-only data is dropped before any check, so it is accepted anywhere, even outside
    // the root.
    if (error_ || isBlankText(text, length)) return;
    const std::u16string piece(text, static_cast<size_t>(length));
    if (!current_) {
        log_.Format(u"Error: invalid characters %s (ln:%d, col:%d).\n", piece,
                    GetCurrentLineNumber(), GetCurrentColumnNumber());
        Reject();
        return;
    }
    // current_->name is pooled, so FindTag finds the tag this element was accepted with.
    const vuXDtdTag_S* tag = FindTag(current_->name);
    if (!tag || !tag->textAllowed) {
        log_.Format(u"Error: invalid characters %s in tag (%s) (ln:%d, col:%d).\n", piece,
                    current_->name, GetCurrentLineNumber(), GetCurrentColumnNumber());
        Reject();
        return;
    }
    auto* node = new (NewNode(sizeof(vuXText_S))) vuXText_S{};
    node->kind = vuXNodeText;
    // depth_ already counts the current element, so the text sits two levels below it.
    node->level = static_cast<uint16_t>(depth_ + 1);
    node->parent = current_;
    // The text itself is stored in name and interned like any other name; each piece the callback
    // delivers becomes its own node.
    node->name = pool_->Intern(piece.c_str());
    if (current_->textTail) current_->textTail->next = node;
    else current_->textHead = node;
    current_->textTail = node;
    ++current_->textCount;
}

// ---- loader ----

XmlDomLoader_C::XmlDomLoader_C(vuStrPool_C* pool, vuWString_C* log) : pool_(pool), log_(log) {}

XmlDomLoader_C::XmlDomLoader_C()
    : ownPool_(std::make_unique<vuStrPool_C>(1024)), pool_(ownPool_.get()), log_(&ownLog_) {}

XmlDomLoader_C::~XmlDomLoader_C() = default;

bool XmlDomLoader_C::ParseFile(const char16_t* path, const vuXmlDtdRow_S* table) {
    // Resetting first frees the old parser and its nodes before the new one allocates.
    parser_.reset();  // the old parser goes before the new one is built
    parser_ = std::make_unique<vuXParser_C>(pool_, table);
    // Because this is appended before parsing, it carries only the DTD messages from the
    // constructor.
    log_->Append(parser_->GetLog());
    return parser_->ParseFile(path);
}
