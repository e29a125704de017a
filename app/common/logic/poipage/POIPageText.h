// The safe forms of everything a page inserts: HTML escaping of names, values, captions and
// file names (text and attribute values alike), percent-encoding of link arguments, and file
// URLs built from real paths.
#pragma once

#include <string>
#include <string_view>

// Appends text with & < > " ' written as character references, so that no inserted text can
// open a tag, end an attribute value or start an entity. Everything else stays as it is.
void AppendHtmlEscaped(std::u16string& out, std::u16string_view text);
std::u16string HtmlEscaped(std::u16string_view text);

// Appends the UTF-8 bytes of text, each byte outside A-Z a-z 0-9 - . _ ~ (and outside keep)
// written as %XX with upper-case hex digits. An unpaired surrogate is encoded as U+FFFD.
void AppendPercentEncoded(std::u16string& out, std::u16string_view text, std::u16string_view keep = {});
// The reverse: %XX sequences become bytes, the bytes are read as UTF-8. False (out untouched)
// for a "%" without two hex digits or bytes that are not UTF-8.
bool PercentDecode(std::u16string_view text, std::u16string& out);

// "file://" + the absolute path percent-encoded with its "/" kept: "/a b/c.png" gives
// "file:///a%20b/c.png". An empty path gives "file://".
std::u16string FileUrl(std::u16string_view path);

