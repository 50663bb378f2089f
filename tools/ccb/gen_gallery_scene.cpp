// Writes the sample gallery's scene file and the badge it embeds into a folder:
// gen_gallery_scene samples/bundle/ccb
#include <cstdio>
#include <fstream>
#include <string>

#include "ccb/CCBScriptDocuments.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: gen_gallery_scene FOLDER\n");
        return 2;
    }
    const std::string sheet = "image/gallery.plist";
    const std::pair<const char*, rztest::CCBBytes> files[] = {
        {"gallery-badge.ccbi", rztest::galleryBadgeDocument(sheet)},
        {"gallery-scene.ccbi", rztest::gallerySceneDocument(sheet, "ccb/gallery-badge.ccbi")},
    };
    for (const auto& file : files) {
        const std::string path = std::string(argv[1]) + "/" + file.first;
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(file.second.data()), std::streamsize(file.second.size()));
        if (!out) {
            std::fprintf(stderr, "gen_gallery_scene: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
