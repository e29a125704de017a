// A hostile project, made by the test as a stranger's archive would bring it: every name, value,
// note, caption and file name carries markup that would fetch from a tripwire address or run a
// script, and its links are of every kind a page can hold, several pointing outside the project.
// Made with the desktop's store and exported, so that either program imports it.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/common/logic/poipage/POIFieldTypes.h"
#include "base/imaging/imgCodec.h"
#include "base/project/PrjPrompts.h"
#include "base/projectdb/kwnObjMaps.h"
#include "base/projectdb/kwnObjPois.h"
#include "base/projectdb/kwnObjTypes.h"
#include "base/vusys/vuText.h"
#include "base/workspace/PrjWorkspaceMgr.h"
#include "base/workspace/ProjectArchive.h"
#include "tests/support/scratchWorkspace.h"

namespace hostile {

// The project's name, its map's and its POI's.
inline constexpr const char16_t* projectName = u"Trap";
inline constexpr const char16_t* mapName = u"Harbour";
// The POI's name begins with this, markup follows.
inline constexpr const char16_t* poiNameStart = u"Pier";
// The title every page would get if any of its scripts ran.
inline constexpr const char* ranTitle = "ran";

// Markup that would reach address (host:port) or run a script, were it not shown as text.
inline std::string payload(const std::string& address, const char* where) {
    const std::string url = "http://" + address + "/" + where;
    return "<script>document.title='ran';fetch('" + url + "')</script><img src=\"" + url +
           "\" onerror=\"document.title='ran'\"><link rel=stylesheet href=\"" + url + "\"><iframe src=\"" + url +
           "\"></iframe>";
}

// A file name with markup but no "/": the address without its slashes still parses as a URL.
inline std::string payloadFileName(const std::string& address, const char* stem, const char* ext) {
    return std::string(stem) + "\"><img src=\"http:" + address + "\" onerror=\"document.title='ran'\">." + ext;
}

// Project "Trap" made under root (ending "/") with the desktop's store and exported to archive.
// address: the tripwire (host:port); outside: a folder outside every project (ending "/"), which
// holds "secret.txt", named by links of the page.
inline void makeArchive(const std::u16string& root, const std::u16string& archive, const std::string& address,
                        const std::string& outside) {
    namespace fs = std::filesystem;
    const std::string r = vuUtf16ToUtf8(root);
    fs::create_directories(r + "files");
    PrjScriptedPrompts_C quiet;
    PrjWorkspaceMgr_C desk;
    ASSERT_NO_FATAL_FAILURE(openWorkspace(desk, root + u"prog/", root + u"ws/", quiet));
    PrjErr err = -1;
    desk.CreatePrj(projectName, err);
    ASSERT_EQ(prjErrOk, err);
    imgImage_C picture;
    ASSERT_TRUE(picture.Create(600, 500));
    picture.Fill({30, 120, 200});
    std::u16string why;
    ASSERT_TRUE(imgSaveFile(root + mapName + u".jpg", picture.View(), imgFormat_E::Jpeg, why));
    kwnMapRec_S* map = desk.AddMapImage(root + mapName + u".jpg", err);
    ASSERT_NE(nullptr, map);

    // Attached files: markup in their names, a name that hides its kind, a plain sound and a
    // picture large enough to show as a link.
    const std::string menu = payloadFileName(address, "menu", "pdf");
    const std::string photo = payloadFileName(address, "photo", "png");
    const std::string bill = "invoice\u202Efdp.desktop";
    for (const std::string& name : {menu, bill, std::string("tune.mp3")}) std::ofstream(r + "files/" + name) << "x";
    ASSERT_TRUE(picture.Create(400, 300));
    picture.Fill({200, 40, 40});
    ASSERT_TRUE(imgSaveFile(vuUtf8ToUtf16(r + "files/" + photo), picture.View(), imgFormat_E::Png, why));
    for (const std::string& name : {menu, photo, bill, std::string("tune.mp3")}) {
        ASSERT_FALSE(desk.AddAttachFile(vuUtf8ToUtf16(r + "files/" + name)).IsEmpty()) << name;
    }

    kwnDB_S* db = desk.GetPrjDBHandle()->db.get();
    const auto w = [](const std::string& text) { return vuUtf8ToUtf16(text); };
    const std::u16string typeName = u"Cafe" + w(payload(address, "type"));
    const std::u16string iconName = w("\"><img src=\"http://" + address + "/icon\">");
    kwnTypeRec_S* type = kwnNewType(db, nullptr, typeName.c_str(), iconName.c_str());
    ASSERT_NE(nullptr, type);
    const std::u16string poiName = poiNameStart + w(payload(address, "name"));
    kwnPoiRec_S* poi = kwnNewPoi(db, poiName.c_str(), type, map, {300, 250}, {});
    ASSERT_NE(nullptr, poi);
    const std::string secret = outside + "secret.txt";
    const struct {
        std::string field;
        uint8_t code;
        std::string value;
    } values[] = {
        {"Owner" + payload(address, "field"), poiFieldString, payload(address, "value")},
        {"_Note", poiFieldText, "</span>" + payload(address, "note") + "<object data=\"file://" + secret + "\">"},
        {"About", poiFieldText, "line one\r\n" + payload(address, "text")},
        {"Phone", poiFieldTelephone, "555 0100"},
        {"Fax", poiFieldTelephone, "555<img src=\"http://" + address + "/tel\">"},
        {"Script", poiFieldURL, "javascript:fetch('http://" + address + "/js')"},
        {"Data", poiFieldURL, "data:text/html,<script>fetch('http://" + address + "/data')</script>"},
        {"Local", poiFieldURL, "file://" + secret},
        {"Own", poiFieldURL, "poifile://" + secret},
        {"Menu", poiFieldFile, menu},
        {"Bill", poiFieldFile, bill},
        {"Song", poiFieldFile, "tune.mp3"},
        {"Away", poiFieldFile, "../../../../../../.." + secret},
        {"Photo", poiFieldImage, photo},
    };
    for (const auto& v : values) {
        kwnFieldDefRec_S* field = kwnAddTypeField(db, w(v.field).c_str(), type, v.code);
        ASSERT_NE(nullptr, field) << v.field;
        kwnValueRec_S* value = kwnNewValue(db, poi, field, w(v.value).c_str());
        ASSERT_NE(nullptr, value) << v.field;
        if (v.code == poiFieldImage) {
            ASSERT_TRUE(kwnSetObjAnnotation(value, w(payload(address, "caption")).c_str()));
        }
    }
    ASSERT_EQ(prjErrOk, ExportPrj(desk, projectName, archive, nullptr, why)) << vuUtf16ToUtf8(why);
}

}  // namespace hostile
