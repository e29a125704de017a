/*
 * Adapts expat's C callbacks to the virtual operations of vuXml_T. Create builds a parser for
 * UTF-16 input and stores this object as expat's user data. The file-local trampolines cast that
 * user data back, convert expat's UTF-8 strings to UTF-16 and call the matching operation. Create
 * must run first, since every other member asserts that a parser exists.
 */
#include "base/vuxml/vuXml.h"

#include <expat.h>

#include <climits>
#include <string>
#include <vector>

#include "base/vusys/vuFatal.h"
#include "base/vusys/vuText.h"

// The system's assertion names the wrapper by this path in its message.
#define VU_XML_REQUIRE_PARSER(p) \
    ((p) ? (void)0 : vuAssertFailed("base\\vuxml\\xml\\vuXML", __LINE__))

namespace {

// An XML_Char of one byte means expat was built without XML_UNICODE, so every callback string is
// UTF-8 and the conversions below fit; a wide build stops compiling here.
static_assert(sizeof(XML_Char) == 1, "the wrapper expects expat's UTF-8 callbacks (libexpat)");

std::u16string toUtf16(const XML_Char* text) {
    return text ? vuUtf8ToUtf16(text) : std::u16string();
}

// expat's counters are unsigned and may be wider than int, so a count of 3,000,000,000 comes back
// as INT_MAX instead of wrapping negative.
int clampedInt(XML_Size value) {
    return value > static_cast<XML_Size>(INT_MAX) ? INT_MAX : static_cast<int>(value);
}

template <class B>
void XMLCALL startElement(void* userData, const XML_Char* name, const XML_Char** atts) {
    // The converted strings must outlive the call, because the pointer array points into them; a
    // null atts yields only the terminating null.
    std::vector<std::u16string> texts;
    for (const XML_Char** a = atts; a && *a; ++a) texts.push_back(toUtf16(*a));
    std::vector<const char16_t*> pointers;
    pointers.reserve(texts.size() + 1);
    for (const std::u16string& t : texts) pointers.push_back(t.c_str());
    pointers.push_back(nullptr);
    const std::u16string wideName = toUtf16(name);
    static_cast<vuXml_T<B>*>(userData)->OnStartElement(wideName.c_str(), pointers.data());
}

template <class B>
void XMLCALL endElement(void* userData, const XML_Char* name) {
    const std::u16string wideName = toUtf16(name);
    static_cast<vuXml_T<B>*>(userData)->OnEndElement(wideName.c_str());
}

template <class B>
void XMLCALL characterData(void* userData, const XML_Char* text, int length) {
    // expat never splits a UTF-8 sequence across two calls, so each piece converts on its own.
    const std::u16string wide =
        length > 0 ? vuUtf8ToUtf16(std::string_view(text, static_cast<size_t>(length)))
                   : std::u16string();
    // The length passed on counts UTF-16 units, not expat's bytes: an accented letter arriving as
    // 2 UTF-8 bytes is forwarded with length 1.
    static_cast<vuXml_T<B>*>(userData)->OnCharacterData(wide.c_str(),
                                                        static_cast<int>(wide.size()));
}

}  // namespace

template <class B>
vuXml_T<B>::~vuXml_T() {
    if (parser_) XML_ParserFree(parser_);
}

template <class B>
bool vuXml_T<B>::Create() {
    // Calling Create again discards the previous parser together with its state and handlers.
    if (parser_) {
        XML_ParserFree(parser_);
        parser_ = nullptr;
    }
    // expat's defaults against entity expansion (billion laughs, amplification) stay as they are.
    parser_ = XML_ParserCreate("UTF-16");
    if (!parser_) return false;
    // Handlers are registered before the user data is set; expat calls no handler until Parse, so
    // this order is harmless.
    OnPostCreate();
    XML_SetUserData(parser_, static_cast<void*>(this));
    return true;
}

template <class B>
bool vuXml_T<B>::Parse(const char16_t* units, int count, bool final) {
    VU_XML_REQUIRE_PARSER(parser_);
    if (count < 0) count = static_cast<int>(vuWcsLen(units));
    // expat takes an int byte count: 5 units become 10 bytes, and this assertion keeps the
    // doubling from overflowing.
    VU_ASSERT(count <= INT_MAX / 2);
    return XML_Parse(parser_, reinterpret_cast<const char*>(units), count * 2,
                     final ? XML_TRUE : XML_FALSE) == XML_STATUS_OK;
}

template <class B>
const char16_t* vuXml_T<B>::GetErrorString() const {
    VU_XML_REQUIRE_PARSER(parser_);
    const XML_LChar* text = XML_ErrorString(XML_GetErrorCode(parser_));
    if (!text) return nullptr;
    // Kept in the mutable member so the returned pointer outlives the call; the next call
    // overwrites it.
    errorText_ = toUtf16(text);
    return errorText_.c_str();
}

template <class B>
int vuXml_T<B>::GetCurrentLineNumber() const {
    VU_XML_REQUIRE_PARSER(parser_);
    return clampedInt(XML_GetCurrentLineNumber(parser_));
}

template <class B>
int vuXml_T<B>::GetCurrentColumnNumber() const {
    VU_XML_REQUIRE_PARSER(parser_);
    return clampedInt(XML_GetCurrentColumnNumber(parser_));
}

template <class B>
void vuXml_T<B>::EnableElementHandler() {
    VU_XML_REQUIRE_PARSER(parser_);
    XML_SetElementHandler(parser_, startElement<B>, endElement<B>);
}

template <class B>
void vuXml_T<B>::EnableCharacterDataHandler() {
    VU_XML_REQUIRE_PARSER(parser_);
    XML_SetCharacterDataHandler(parser_, characterData<B>);
}

template <class B>
void vuXml_T<B>::StopParser() {
    VU_XML_REQUIRE_PARSER(parser_);
    // XML_FALSE makes the stop final, not a suspension, so the running XML_Parse returns an error
    // status and Parse reports false.
    XML_StopParser(parser_, XML_FALSE);
}

template <class B>
void vuXml_T<B>::OnPostCreate() {
    EnableElementHandler();
    EnableCharacterDataHandler();
}

template <class B>
void vuXml_T<B>::OnStartElement(const char16_t*, const char16_t**) {}
template <class B>
void vuXml_T<B>::OnEndElement(const char16_t*) {}
template <class B>
void vuXml_T<B>::OnCharacterData(const char16_t*, int) {}
template <class B>
void vuXml_T<B>::OnProcessingInstruction(const char16_t*, const char16_t*) {}
template <class B>
void vuXml_T<B>::OnComment(const char16_t*) {}
template <class B>
void vuXml_T<B>::OnStartCdataSection() {}
template <class B>
void vuXml_T<B>::OnEndCdataSection() {}
template <class B>
void vuXml_T<B>::OnDefault(const char16_t*, int) {}
template <class B>
bool vuXml_T<B>::OnExternalEntityRef(const char16_t*, const char16_t*, const char16_t*,
                                     const char16_t*) {
    return false;
}
template <class B>
bool vuXml_T<B>::OnUnknownEncoding(const char16_t*, void*) {
    return false;
}
template <class B>
void vuXml_T<B>::OnStartNamespaceDecl(const char16_t*, const char16_t*) {}
template <class B>
void vuXml_T<B>::OnEndNamespaceDecl(const char16_t*) {}
template <class B>
void vuXml_T<B>::OnXmlDecl(const char16_t*, const char16_t*, int) {}
template <class B>
void vuXml_T<B>::OnStartDoctypeDecl(const char16_t*, const char16_t*, const char16_t*, bool) {}
template <class B>
void vuXml_T<B>::OnEndDoctypeDecl() {}

// The member definitions exist only in this file, so this instantiation is what the header's
// extern declaration refers to; another base class would need its own line.
template class vuXml_T<vuXml_A>;
