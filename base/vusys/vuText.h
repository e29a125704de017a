// Text conversions and wide-text functions of the system library. Every conversion between
// UTF-16 and UTF-8 (file system paths, expat, archives) goes through the two functions here.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// UTF-16 -> UTF-8. An unpaired surrogate becomes U+FFFD.
std::string vuUtf16ToUtf8(std::u16string_view text);
// UTF-8 -> UTF-16. A malformed sequence becomes U+FFFD (one per bad byte).
std::u16string vuUtf8ToUtf16(std::string_view text);
// True when the bytes are well-formed UTF-8 (no overlong forms, no surrogates).
bool vuIsValidUtf8(std::string_view text);

// Latin-1 letter with its accent removed; every other code unchanged.
char16_t vuFoldLatin1(char16_t c);
// Each character folded with vuFoldLatin1 and kept as its low 8 bits. Null gives "".
std::string vuWideToAnsi(std::u16string_view text);
// Each byte becomes the character of the same code (0 to 255).
std::u16string vuAnsiToWide(std::string_view text);

// The text of a record's field, which the store leaves null for "none": null gives "".
std::u16string vuTextOf(const char16_t* text);

// Wide-text functions over 0-terminated UTF-16. Null stands for "none" as the callers expect.
size_t vuWcsLen(const char16_t* text);                       // 0 for null
char16_t* vuWcsDup(const char16_t* text);                    // new[] copy; null gives null
// Copies text with its terminator into buffer (capacity in units, >= 1; the copy is cut to fit)
// and returns the position just after the source text's terminator; null empties the buffer and
// returns null.
const char16_t* vuWcsCopyNext(const char16_t* text, char16_t* buffer, size_t capacity);
// Appends text to the 0-terminated buffer (capacity in units; cut to fit) and returns the bytes
// copied with the terminator; null empties the buffer and returns 0.
size_t vuWcsCat(const char16_t* text, char16_t* buffer, size_t capacity);
// Same length and characters; with foldCase the letters A to Z compare as a to z.
bool vuWcsEqual(const char16_t* a, const char16_t* b, bool foldCase = false);
bool vuWcsEqual(std::u16string_view a, std::u16string_view b, bool foldCase = false);
void vuWcsCpy(char16_t* buffer, size_t capacity, const char16_t* text);
const char16_t* vuWcsChr(const char16_t* text, char16_t c);
const char16_t* vuWcsStr(const char16_t* text, const char16_t* part);
// Value of the leading decimal digits (no sign, no blanks); 0 when there is none. Saturates.
int vuWtoi(const char16_t* text);

// The key that orders texts as people read them: case folded, then the collation of the locale
// in force (LC_COLLATE; the program takes the user's). Keys compare as byte strings; texts equal
// but for case get equal keys. Under the "C" locale the order is that of the code points.
std::string vuCollationKey(std::u16string_view text);

// ASCII case folding of A to Z only, the one rule for names that compare without case.
char16_t vuAsciiLower(char16_t c);

// True for the characters that change the order in which text shows without showing themselves
// (U+061C, U+200E, U+200F, U+202A to U+202E, U+2066 to U+2069): in a file name they can make
// "invoice\u202Efdp.desktop" read as a PDF.
bool vuIsBidiControl(char16_t c);
// True for a C0 control, DEL or a C1 control.
bool vuIsControlChar(char16_t c);
// The text with every bidi control and control character written as "[U+XXXX]", so that a
// name shows in the order it is stored and every such character can be seen.
std::u16string vuVisibleControls(std::u16string_view text);
