// Fuzzes the PVR container detection on real files: the first byte chooses the
// file name (plain, ".ccz" or ".gz", in lower or upper case), the rest is written
// to it and prepared as a PVR texture.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "support/CCFileUtils.h"
#include "textures/CCTexturePVR.h"

namespace {
std::string s_strDir;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    std::freopen("/dev/null", "w", stdout);
    char tmpl[] = "/tmp/rz-fuzz-pvr-XXXXXX";
    const char* dir = mkdtemp(tmpl);
    s_strDir = dir != nullptr ? dir : "/tmp";
    static const e2d::CCTexturePVRCaps caps = {true, true, true};
    e2d::CCTexturePVR::setCapabilitiesOverride(&caps);
    e2d::CCFileUtils::sharedFileUtils();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    static const char* const kNames[] = {"t.pvr", "t.pvr.ccz", "t.pvr.gz", "T.PVR.CCZ", "T.PVR.GZ", "t.ccz.pvr"};
    const std::string path = s_strDir + "/" + kNames[data[0] % (sizeof(kNames) / sizeof(kNames[0]))];
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return 0;
    std::fwrite(data + 1, 1, size - 1, file);
    std::fclose(file);
    e2d::CCTexturePVR* pvr = new e2d::CCTexturePVR();
    pvr->initWithContentsOfFile(path.c_str());
    pvr->release();
    std::remove(path.c_str());
    return 0;
}
