// CCDevice: the DPI table over the host's idiom and screen scale.
#include "platform/CCDevice.h"

#include <atomic>

#include "platform/CCHostConfig.h"

namespace e2d {

namespace {
// Cached DPI, with -1 marking it unset. A computed value is never negative, because the scale is
// forced positive, so it cannot be mistaken for the marker.
std::atomic<int> s_nDPI{-1};
}  // namespace

int CCDevice::getDPI() {
    int nDPI = s_nDPI.load();
    if (nDPI < 0) {
        CCHostConfig oConfig = CCHost::config();
        float fScale = oConfig.fScreenScale > 0 ? oConfig.fScreenScale : 1.0f;
        float fBase = 163.0f;
        if (oConfig.nIdiom == kCCIdiomPad) {
            fBase = 132.0f;
        } else if (oConfig.nIdiom != kCCIdiomPhone && oConfig.nIdiom != kCCIdiomUnknown) {
            fBase = 160.0f;
        }
        // The product is truncated. A pad at scale 2 gives 264; a phone at scale 2.5 gives 407.
        nDPI = static_cast<int>(fScale * fBase);
        s_nDPI.store(nDPI);
    }
    return nDPI;
}

void CCDevice::purgeCachedDPI() { s_nDPI.store(-1); }

}  // namespace e2d
