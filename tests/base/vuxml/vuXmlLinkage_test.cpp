// The layer links Debian's ordinary libexpat. libexpatw exports the same symbols, so a process
// that also loads fontconfig (which uses libexpat for its configuration files) would bind one
// library's calls to the other's code. This checks the libraries of the running process and
// that fontconfig still reads its configuration and finds fonts next to a live parse.
#include <dlfcn.h>
#include <link.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/vuxml/vuXParser.h"
#include "tests/base/vuxml/vuXmlTestFiles.h"

namespace {

std::vector<std::string> loadedLibraries() {
    std::vector<std::string> names;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* data) {
            if (info->dlpi_name && *info->dlpi_name) {
                static_cast<std::vector<std::string>*>(data)->push_back(info->dlpi_name);
            }
            return 0;
        },
        &names);
    return names;
}

bool anyNameContains(const std::vector<std::string>& names, const std::string& part) {
    for (const std::string& n : names) {
        if (n.find(part) != std::string::npos) return true;
    }
    return false;
}

}  // namespace

TEST(vuXmlLinkage, FontconfigFindsFontsBesideTheParser) {
    vuXmlScratch_C scratch;
    const std::u16string path = scratch.WriteUtf16("a.bwx", u"<bwPROJECT name=\"a\" poi=\"b\"/>");
    vuXParser_C parser;
    ASSERT_TRUE(parser.ParseFile(path.c_str()));

    void* fc = dlopen("libfontconfig.so.1", RTLD_NOW | RTLD_LOCAL);
    const std::vector<std::string> names = loadedLibraries();
    EXPECT_TRUE(anyNameContains(names, "libexpat.so.1"));
    EXPECT_FALSE(anyNameContains(names, "libexpatw"));
    if (!fc) GTEST_SKIP() << "fontconfig is not installed";

    using initFn = void* (*)();
    using patternFn = void* (*)();
    using objectSetBuildFn = void* (*)(const char*, ...);
    using fontListFn = void* (*)(void*, void*, void*);
    auto init = reinterpret_cast<initFn>(dlsym(fc, "FcInitLoadConfigAndFonts"));
    auto patternCreate = reinterpret_cast<patternFn>(dlsym(fc, "FcPatternCreate"));
    auto objectSetBuild = reinterpret_cast<objectSetBuildFn>(dlsym(fc, "FcObjectSetBuild"));
    auto fontList = reinterpret_cast<fontListFn>(dlsym(fc, "FcFontList"));
    auto patternDestroy = reinterpret_cast<void (*)(void*)>(dlsym(fc, "FcPatternDestroy"));
    auto objectSetDestroy = reinterpret_cast<void (*)(void*)>(dlsym(fc, "FcObjectSetDestroy"));
    auto fontSetDestroy = reinterpret_cast<void (*)(void*)>(dlsym(fc, "FcFontSetDestroy"));
    auto configDestroy = reinterpret_cast<void (*)(void*)>(dlsym(fc, "FcConfigDestroy"));
    ASSERT_TRUE(init && patternCreate && objectSetBuild && fontList && patternDestroy &&
                objectSetDestroy && fontSetDestroy && configDestroy);

    void* config = init();
    ASSERT_NE(nullptr, config) << "fontconfig could not read its XML configuration";
    void* pattern = patternCreate();
    void* objects = objectSetBuild("family", static_cast<char*>(nullptr));
    // FcFontSet starts with its font count.
    struct fontSetHead_S { int nfont; int sfont; void** fonts; };
    auto* fonts = static_cast<fontSetHead_S*>(fontList(config, pattern, objects));
    ASSERT_NE(nullptr, fonts);
    const int fontCount = fonts->nfont;
    fontSetDestroy(fonts);
    objectSetDestroy(objects);
    patternDestroy(pattern);
    configDestroy(config);
    EXPECT_TRUE(anyNameContains(loadedLibraries(), "libexpat.so.1"));
    EXPECT_FALSE(anyNameContains(loadedLibraries(), "libexpatw"));
    if (fontCount == 0) GTEST_SKIP() << "no fonts installed on this machine";
    EXPECT_GT(fontCount, 0);

    // The parser keeps working after fontconfig has used the same library.
    vuXParser_C again;
    EXPECT_TRUE(again.ParseFile(path.c_str()));
}
