// The ".sql" table-file layout shared by the loader and the table builders:
// field types with their record widths, the header constants and the magic text.
#pragma once

// Field types of a table struct; the config scripts' binding reads this enum for their
// T_ globals (between the tolua markers).
// tolua_begin
enum KFDB_FIELD_TYPE {
    T_CHAR = 0,
    T_UCHAR = 1,
    T_SHORT = 2,
    T_USHORT = 3,
    T_INT = 4,   // may be a key
    T_UINT = 5,  // may be a key
    T_FLOAT = 6,
    T_DOUBLE = 7,
    T_INT64 = 8,
    T_UINT64 = 9,
    T_LPCSTR = 10,  // may be a key; a 4-byte string cell
};
// tolua_end

// Width of a field type inside a packed record; 0 (and an assertion line) above T_LPCSTR.
unsigned KFDBFieldWidth(int eType);

// Layout (integers unsigned 32-bit little-endian): 16-byte magic, version, field count F,
// record count R, string block size S; F descriptors of a type byte and a 4-byte name
// offset; R packed records; the string block of S bytes.
enum {
    KFDB_HEADER_SIZE = 32,
    KFDB_DESCRIPTOR_SIZE = 5,
    KFDB_MAGIC_CHECKED = 15,  // the 14 letters of the magic and one zero byte
    KFDB_VERSION = 0x01332C02,
};
extern const char KFDB_MAGIC[16];  // "COPYRIGHT@SQL1" padded with zero bytes
