// System information: one object per program, owned by its application object. It knows the
// library's build date and the running program's file name and folder.
#pragma once

#include <string>

class vuSysInfo_C {
public:
    // Ends the program with a failed assertion when an object was constructed before in this
    // process; otherwise runs Init.
    vuSysInfo_C();
    ~vuSysInfo_C() = default;
    vuSysInfo_C(const vuSysInfo_C&) = delete;
    vuSysInfo_C& operator=(const vuSysInfo_C&) = delete;

    // Build date "2006/07/30"; program file and folder from the running executable (symbolic
    // links resolved). Each stays empty when the platform cannot tell it.
    void Init();

    const std::u16string& GetBuildDate() const { return buildDate_; }
    // File name of the program without its folder, e.g. "ravlet".
    const std::u16string& GetProgramFile() const { return programFile_; }
    // Folder of the program file, ending with "/".
    const std::u16string& GetProgramFolder() const { return programFolder_; }

    // How many objects were constructed in this process.
    static int ConstructedCount();

private:
    std::u16string buildDate_;
    std::u16string programFile_;
    std::u16string programFolder_;
};
