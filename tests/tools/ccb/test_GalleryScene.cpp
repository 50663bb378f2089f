// The sample gallery's scene files are the generator's output: regenerate them with
// gen_gallery_scene samples/bundle/ccb after changing the documents.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "ccb/CCBScriptDocuments.h"

namespace {

rztest::CCBBytes readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return rztest::CCBBytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(GallerySceneFiles, MatchTheGenerator) {
    const std::string dir = RZ_SAMPLE_CCB_DIR;
    EXPECT_EQ(rztest::galleryBadgeDocument("image/gallery.plist"), readFile(dir + "/gallery-badge.ccbi"));
    EXPECT_EQ(rztest::gallerySceneDocument("image/gallery.plist", "ccb/gallery-badge.ccbi"),
              readFile(dir + "/gallery-scene.ccbi"));
}

}  // namespace
