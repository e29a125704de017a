// The expat wrapper of the XML layer.
//
// vuXml_T holds one expat parser and turns each expat handler into a virtual operation that
// receives UTF-16 text. expat is Debian's ordinary libexpat, whose callbacks deliver UTF-8: the
// parser is created for the input encoding "UTF-16" (the bytes fed are UTF-16LE units), and every
// name and text a callback receives is converted to UTF-16 here, before a derived class sees it.
// libexpatw (UTF-16 callbacks) is never linked: it exports the same symbols as the libexpat that
// the desktop's font machinery loads, and the two in one process break each other.
//
// Lines and columns are expat's own: lines count from 1, columns from 0.
#pragma once

#include <string>

struct XML_ParserStruct;

// The root of the wrapper's hierarchy; it has no members of its own.
class vuXml_A {
public:
    virtual ~vuXml_A() = default;
};

template <class Base>
class vuXml_T : public Base {
public:
    vuXml_T() = default;
    ~vuXml_T() override;
    vuXml_T(const vuXml_T&) = delete;
    vuXml_T& operator=(const vuXml_T&) = delete;

    // Frees an earlier expat parser and creates one for the encoding "UTF-16"; then
    // OnPostCreate registers the handlers. False when expat cannot create a parser.
    bool Create();
    // Feeds count UTF-16 units (2 x count bytes); a negative count means up to the terminating
    // zero. False when expat rejected the input (GetErrorString says why).
    bool Parse(const char16_t* units, int count, bool final);
    // expat's message for its current error code, or null when there is none.
    const char16_t* GetErrorString() const;
    int GetCurrentLineNumber() const;
    int GetCurrentColumnNumber() const;
    bool HasParser() const { return parser_ != nullptr; }

    // One operation per expat handler, in this order. Names and texts are UTF-16 and zero
    // terminated; attributes are name, value pairs ended by a null name.
    virtual void OnStartElement(const char16_t* name, const char16_t** attributes);
    virtual void OnEndElement(const char16_t* name);
    virtual void OnCharacterData(const char16_t* text, int length);
    virtual void OnProcessingInstruction(const char16_t* target, const char16_t* data);
    virtual void OnComment(const char16_t* text);
    virtual void OnStartCdataSection();
    virtual void OnEndCdataSection();
    virtual void OnDefault(const char16_t* text, int length);
    virtual bool OnExternalEntityRef(const char16_t* context, const char16_t* base,
                                     const char16_t* systemId, const char16_t* publicId);
    virtual bool OnUnknownEncoding(const char16_t* name, void* info);
    virtual void OnStartNamespaceDecl(const char16_t* prefix, const char16_t* uri);
    virtual void OnEndNamespaceDecl(const char16_t* prefix);
    virtual void OnXmlDecl(const char16_t* version, const char16_t* encoding, int standalone);
    virtual void OnStartDoctypeDecl(const char16_t* name, const char16_t* systemId,
                                    const char16_t* publicId, bool hasInternalSubset);
    virtual void OnEndDoctypeDecl();
    // Called by Create once the parser exists: registers the handlers the class wants. This
    // default registers the element and character-data handlers.
    virtual void OnPostCreate();

protected:
    // Handler registration for OnPostCreate; each forwards expat's callback to its operation.
    void EnableElementHandler();
    void EnableCharacterDataHandler();
    // Stops expat at once (from inside a callback); the current Parse call then fails.
    void StopParser();

private:
    XML_ParserStruct* parser_ = nullptr;
    mutable std::u16string errorText_;  // GetErrorString's result, valid until the next call
};

extern template class vuXml_T<vuXml_A>;
