#include "base/workspace/MapImage.h"

#include "base/imaging/imgCodec.h"
#include "base/vusys/vuWString.h"

bool prjStoreMapImage(std::u16string_view source, std::u16string_view jpgPath, std::u16string& error) {
    imgImage_C picture;
    std::u16string why;
    if (!imgLoadFile(source, picture, why)) {
        error = vuFormat(u"Can not open image file %s", source);
        return false;
    }
    return imgSaveFile(jpgPath, picture.View(), imgFormat_E::Jpeg, error);
}
