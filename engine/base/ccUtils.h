// Small numeric helpers.
#pragma once

namespace e2d {

// The smallest power of two not below x; 0 for 0.
unsigned int ccNextPOT(unsigned int x);

}  // namespace e2d
