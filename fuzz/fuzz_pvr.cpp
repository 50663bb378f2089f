// Fuzzes PVR preparing: the version 2 and 3 headers and the level walk. The first
// byte chooses what the GPU claims (NPOT, PVRTC, BGRA8888), the rest is the file;
// every level found must lie inside the file.
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "textures/CCTexturePVR.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    std::freopen("/dev/null", "w", stdout);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const e2d::CCTexturePVRCaps caps = {(data[0] & 1) != 0, (data[0] & 2) != 0, (data[0] & 4) != 0};
    e2d::CCTexturePVR::setCapabilitiesOverride(&caps);
    e2d::CCTexturePVR* pvr = new e2d::CCTexturePVR();
    if (pvr->initWithData(data + 1, size - 1)) {
        for (unsigned i = 0; i < pvr->getNumberOfMipmaps(); ++i) {
            const e2d::ccPVRMipmap& level = pvr->getMipmap(i);
            if (level.len > 0) {
                volatile unsigned char sink = level.address[0] ^ level.address[level.len - 1];
                (void)sink;
            }
        }
    }
    pvr->release();
    return 0;
}
