// The sizes of the plain value records the scripts can hold, for the cast guard: a
// record may be cast to another plain record no larger than itself (scripts make a
// matrix by casting a quad's storage, for instance), never to a larger one.
#pragma once
#include <cstddef>

// The size in bytes of the plain record type named (its writable name); 0 for any
// other name.
size_t getLuaRecordSize(const char* pszType);
