// What the POI page builder asks of the program around it: the desktop answers from its
// workspace manager and project icon pool, the handheld from its own; tests give fixed answers.
#pragma once

#include <string>
#include <string_view>

struct kwnDB_S;

class POIPageEnv_V {
public:
    virtual ~POIPageEnv_V() = default;
    // The program folder, ending with "/": the style sheet sits there, the pictures in "Res/".
    virtual std::u16string ProgramFolder() const = 0;
    // The file of an attached file's stored name; empty when there is none or no project is open.
    virtual std::u16string AttachFilePath(std::u16string_view name) const = 0;
    // The file of a type icon of the open project; empty when there is none.
    virtual std::u16string IconPath(std::u16string_view iconName) const = 0;
    // True when the icon's picture file may go on a page (IconPictureSizeAllowed).
    virtual bool IconPictureAllowed(std::u16string_view path) const;
    // The width of the picture in a file, in pixels; -1 when it cannot be loaded,
    // POIPictureTooLarge when too large for a page (POIPictureWidth.h).
    virtual int PictureWidthPx(std::u16string_view path) = 0;
    // The open project's database; none when no project is open.
    virtual kwnDB_S* ProjectDB() const = 0;
};
