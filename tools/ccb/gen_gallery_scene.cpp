// Writes the sample gallery's scene file and the badge it embeds into a folder:
// gen_gallery_scene samples/bundle/ccb
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "ccb/CCBScriptDocuments.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: gen_gallery_scene FOLDER\n");
        return 2;
    }
    const std::string sheet = "image/gallery.plist";
    const std::vector<std::pair<std::string, rztest::CCBBytes>> files = {
        {"gallery-badge.ccbi", rztest::galleryBadgeDocument(sheet)},
        {"gallery-scene.ccbi", rztest::gallerySceneDocument(sheet, "ccb/gallery-badge.ccbi")},
    };
    return rztest::writeDocumentFiles("gen_gallery_scene", argv[1], files);
}
