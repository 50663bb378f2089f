// The digest of a resource read through the packages and their disk overlay.
#include "CMd5.h"
#include "PackTestUtil.h"

// Each path's digest read through the packages must equal the digest of the bytes the overlay
// should serve. "script\\B.lua" misses the lower-case patch file on a case-sensitive file system
// and falls through to the case-folded package entry. A missing path digests as empty content.
TEST(Md5Resource, DigestsWhatThePackagesServe) {
    rztest::ResourceTree tree;
    std::string strBytes("pack\0aged", 9);
    tree.Package("script.pak", {{"script/a.lua", strBytes}, {"script/b.lua", "b"}});
    tree.Loose("patch/script/b.lua", "patched b");
    tree.List("script.pak");
    ASSERT_EQ((unsigned)VXR_OK, tree.Mount());
    struct Case {
        const char* path;
        std::string content;
    } cases[] = {
        {"script/a.lua", strBytes},
        {"script\\B.lua", "b"},
        {"script/b.lua", "patched b"},
        {"script/missing.lua", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CMd5(StringT<char>(c.content)).GetResult(), CMd5(c.path, CMd5::MD5_FROM_PACKAGES).GetResult())
            << c.path;
    // The digest for a missing path is also fixed as literal lower-case hex, which checks
    // GetResult's text form as well.
    EXPECT_EQ("d41d8cd98f00b204e9800998ecf8427e", CMd5("script/missing.lua", CMd5::MD5_FROM_PACKAGES).GetResult());
}
