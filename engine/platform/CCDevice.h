// CCDevice: facts about the screen the engine runs on, from the host configuration.
#pragma once

namespace e2d {

class CCDevice {
public:
    // Dots per inch: the idiom's base (pad 132, other non-phone idioms 160,
    // phone or unknown 163) times the screen scale (1 when the host gives
    // none), truncated; computed on the first call and kept.
    static int getDPI();
    // Forgets the kept value, so the next call reads the configuration again (tests).
    static void purgeCachedDPI();
};

}  // namespace e2d
