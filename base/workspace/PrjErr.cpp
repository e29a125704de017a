/*
 * Turns each PrjErr failure code into the text users see, using a table indexed by the code, and
 * builds the finished message by putting an object's name into that text. Success and codes
 * outside 1 to prjErrLast give a null text and an empty message.
 */
#include "base/workspace/PrjErr.h"

#include "base/files/ProjectLock.h"

namespace {

// Index = code. Code 15 (a project name that exists) shares the icon-name text of code 9.
constexpr const char16_t* errTexts[] = {
    nullptr,
    u"Failed to copy file - %s!",
    u"Fail to create directory - %s !",
    u"Failed to create file - %s!",
    u"Failed to create map - %s!",
    u"Failed to delete file - %s!",
    u"Failed to delete map - %s!",
    u"Failed to delete project - %s!",
    u"Falied to delete template project - %s!",
    u"Name exists or is invaild. Please give another new name.",
    u"Icon '%s' exists.",
    u"'%s' is not a directory!",
    u"Failed to move file - %s!",
    u"There is no active project!",
    u"Failed to open project - %s.",
    u"Name exists or is invaild. Please give another new name.",
    u"Project - '%s' is not exist.",
    u"Failed to rename project - %s!",
    u"Failed to rename directory - %s!",
    u"Failed to save project database - %s!",
    u"Template project '%s' is not exist.",
    u"Template project %s exists.\nReplace it with the current project?",
    projectInUseText,
};
// Ties the table's length to prjErrLast, so a code added without its text, or a text without its
// code, stops the build instead of moving every later message one place.
static_assert(sizeof errTexts / sizeof errTexts[0] == prjErrLast + 1);

}  // namespace

const char16_t* prjErrText(PrjErr code) {
    // Negative codes and codes above prjErrLast are refused before the array is indexed: -1 and 23
    // both give null here, never a read past either end of the table.
    if (code < 1 || code > prjErrLast) return nullptr;
    return errTexts[code];
}

vuWString_C prjErrMessage(PrjErr code, std::u16string_view name) {
    const char16_t* text = prjErrText(code);
    // A code with no text shows nothing, so callers get an empty string instead of a message
    // formatted from null.
    if (!text) return vuWString_C();
    return vuWString_C(vuFormat(text, name));
}
