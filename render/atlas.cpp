// Decoding the atlases.
#include "render/atlas.h"

#include "host/sheet_catalogue.h"
#include "render/render.h"

namespace reef::render {

ImageRef Atlases::Find(const SheetInfo& sheet, const std::function<void(const std::string&)>* warn) {
    auto it = loaded_.find(sheet.atlas);
    if (it == loaded_.end()) {
        Image image;
        std::string error;
        const bool decoded = sheet.atlas_png ? DecodePng(*sheet.atlas_png, image, &error)
                                             : ReadPng(sheet.atlas, image, &error);
        // The image keeps the pixels; the picture copies them, so the image may go.
        Picture picture = decoded ? Picture::CopyOf(image, &error) : Picture();
        if (!picture && warn && *warn)
            (*warn)("atlas " + (sheet.atlas_png ? sheet.atlas + ": " + error : error));
        it = loaded_.emplace(sheet.atlas, std::move(picture)).first;
    }
    return it->second.Ref(it->first);
}

} // namespace reef::render
