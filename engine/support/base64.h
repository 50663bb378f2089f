// Base64 decoding of text embedded in resources (tile-map layers, particle images).
#pragma once

namespace e2d {

// Decodes standard base64 ("A"-"Z", "a"-"z", "0"-"9", "+", "/"): other bytes are
// skipped and the first "=" ends the input; a trailing incomplete group without
// "=" is dropped. Returns the number of bytes in *out (malloc'ed, caller free()s);
// on malformed padding 0 with *out null.
int base64Decode(const unsigned char* in, unsigned int inLength, unsigned char** out);

}  // namespace e2d
