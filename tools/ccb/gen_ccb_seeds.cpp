// Writes the scene-file fuzz seeds into a folder: gen_ccb_seeds fuzz/corpus/ccb_reader
#include <cstdio>
#include <string>

#include "ccb/CCBSampleDocuments.h"
#include "ccb/CCBScriptDocuments.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: gen_ccb_seeds FOLDER\n");
        return 2;
    }
    auto seeds = rztest::ccbSeedDocuments();
    // Documents a script reads through a layer proxy: an item, a button, a member, a
    // timeline callback, a nested document; nodes with callbacks.
    seeds.push_back({"proxy_scene.ccbi", rztest::proxySceneDocument("sub.ccb")});
    seeds.push_back({"proxy_callbacks.ccbi", rztest::callbackSheetDocument(12, 4)});
    return rztest::writeDocumentFiles("gen_ccb_seeds", argv[1], seeds);
}
