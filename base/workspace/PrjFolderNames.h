// The fixed names inside a project folder and a program folder, as both programs' workspace
// managers and the project archives use them.
#pragma once

// A project folder: {workspace}{project}/
inline constexpr char16_t prjHeaderFileName[] = u"bwuser.bwx";   // the project header
inline constexpr char16_t prjDatabaseFileName[] = u"bwuser.poi"; // the project database
inline constexpr char16_t prjImageFolderName[] = u"image";       // full map images (desktop)
inline constexpr char16_t prjIconFolderName[] = u"icon";         // the project's icon pool
inline constexpr char16_t prjAttachFolderName[] = u"attachfile"; // attached files
inline constexpr char16_t prjTileFolderName[] = u"imagegrid";    // one tile pyramid per map image

// A program folder: {program}/
inline constexpr char16_t prjTemplateFolderName[] = u"Template";  // one project folder per template
