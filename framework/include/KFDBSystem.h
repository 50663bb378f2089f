// The read-only table database: field types, schema records, the table-file,
// registry and database interfaces, the built-in record structs and IEnvConfig.
#pragma once
#include <cstring>
#include <vector>
#include "KFDBFormat.h"
#include "StringT.h"
#include "VxLog.h"

struct lua_State;

// One field of a record struct.
struct KFDB_FIELD {
    KFDB_FIELD() = default;
    KFDB_FIELD(int eTypeIn, const char* lpszName) : eType(eTypeIn), strName(lpszName) {}

    int eType = T_CHAR;
    VxString strName;  // must equal the name stored in the table file
    VxString strDesc;  // free text
    int nParam1 = 0;   // kept and reported, not used by the database
    int nParam2 = 0;
};
typedef std::vector<KFDB_FIELD> KFDB_FIELD_LIST;

// One declared table file: "/db/" + strFileName + ".sql".
struct KFDB_FILE {
    VxString strFileName;
    VxString strDesc;
    VxString strStructName;
    int nIndexField = -1;
    KFDB_FIELD_LIST vecFields;
};

#pragma pack(push, 1)
// A string cell of a loaded record. In the file it holds an offset into the string
// block; once loaded it holds the distance from the cell to its NUL-terminated
// string inside the same storage, so a record read in place yields its strings.
// Cells live only inside a table's storage: they cannot be copied out.
class KFDB_LPCSTR {
public:
    KFDB_LPCSTR() = delete;
    KFDB_LPCSTR(const KFDB_LPCSTR&) = delete;
    KFDB_LPCSTR& operator=(const KFDB_LPCSTR&) = delete;

    const char* c_str() const {
        unsigned uDist;
        std::memcpy(&uDist, m_ucDist, sizeof(uDist));
        return reinterpret_cast<const char*>(this) + uDist;
    }
    operator const char*() const { return c_str(); }

private:
    unsigned char m_ucDist[4];
};

// Record of the built-in "System" table (file 0); no index field.
struct FDB_SYSTEM {
    unsigned char ucFontAnti;            // text anti-aliasing on
    unsigned char ucFrameRate;           // frame-rate display on
    unsigned char ucNetThruput;          // network-traffic display on
    unsigned char ucProcessFrameRate;    // logic frame rate
    unsigned char ucMinRenderFrameRate;  // minimum render frame rate
    unsigned char ucMaxRenderFrameRate;  // maximum render frame rate
    unsigned int uMaxLeaveTime;          // minutes away before the update check runs again
};

// Record of the built-in "SpriteMap" table (file 1); keyed by the sprite name.
struct FDB_SPRITE_MAP {
    KFDB_LPCSTR file;   // sprite (frame) name
    KFDB_LPCSTR plist;  // sprite sheet holding the frame
};
#pragma pack(pop)

static_assert(sizeof(KFDB_LPCSTR) == 4, "string cells are 4 bytes wide");
static_assert(sizeof(FDB_SYSTEM) == 10, "FDB_SYSTEM is packed");
static_assert(sizeof(FDB_SPRITE_MAP) == 8, "FDB_SPRITE_MAP is packed");

// One loaded table file. Records are handed out as addresses inside the table's
// storage, valid until the table is reloaded or closed.
class KFDBFile {
public:
    virtual int GetFileIdx() const = 0;                  // position in the database
    virtual int GetFieldCount() const = 0;               // fields of the struct
    virtual unsigned GetRecordAmt() const = 0;           // 0 when the load failed
    virtual void GetStructName(VxString& strOut) const = 0;
    virtual const void* GetRecord(int nKey) const = 0;   // T_INT / T_UINT key; NULL when absent
    virtual const void* GetRecord(const char* lpszKey) const = 0;  // T_LPCSTR key; NULL when absent
    virtual const void* GetRecordByIdx(unsigned uIdx) const = 0;   // 0-based; NULL past the end
    virtual ~KFDBFile() {}
    // Binary search on the first field. lpKey points at a 4-byte number for number
    // keys and is the NUL-terminated key itself for string keys.
    virtual const void* Find(const void* lpKey) const = 0;
};

// The schema registry as the database and the shell read it (n a file index,
// c a field position; everything is range-checked).
class KFDBInfoFinder {
public:
    virtual void GetDbDir(VxString& strOut) const = 0;
    virtual int GetFileCount() const = 0;
    virtual int GetIndexField(int n) const = 0;  // -1 when none or out of range
    virtual bool GetFileName(int n, VxString& strOut) const = 0;
    virtual bool GetFileDesc(int n, VxString& strOut) const = 0;
    virtual int GetFieldCount(int n) const = 0;
    virtual int GetFieldType(int n, int c) const = 0;  // 0 out of range
    virtual bool GetFieldName(int n, int c, VxString& strOut) const = 0;
    virtual bool GetFieldDesc(int n, int c, VxString& strOut) const = 0;
    virtual bool GetFieldParams(int n, int c, int& nParam1, int& nParam2) const = 0;
    virtual ~KFDBInfoFinder() {}
};

// A secondary-index maker that native code may register; the database keeps it only.
class KFDBIndexCreater {
public:
    virtual ~KFDBIndexCreater() {}
};

// The table database.
class KFDBSystem {
public:
    virtual bool Open(const char* lpszResDir) = 0;  // rebuilds the schema, opens every table
    virtual void RegisterIndexCreater(unsigned uId, KFDBIndexCreater* lpCreater) = 0;  // not owned
    virtual void CloseAll() = 0;
    virtual KFDBFile* GetFile(unsigned uFileIdx) = 0;  // NULL when closed or out of range
    virtual void CloseFile(unsigned uFileIdx) = 0;
    virtual void ReloadAll() = 0;
    virtual int Reload(unsigned uFileIdx) = 0;  // load code of the file
    virtual int LuaGetRecord(lua_State* L) = 0;       // (struct name, key) -> record table
    virtual int LuaGetRecordAmt(lua_State* L) = 0;    // (struct name) -> count
    virtual int LuaGetRecordByIdx(lua_State* L) = 0;  // (struct name, position from 1) -> record table
    virtual ~KFDBSystem() {}
};

// The database while it exists, else NULL (no message).
KFDBSystem* KFDBGetSystem();
// Text of a table-file load code ("Unknown error!" for codes without one).
const char* KFDBLoadErrorText(int nCode);

// Creates and releases the database for the shell.
class IEnvConfig {
public:
    virtual ~IEnvConfig() {}
    // Creates the database and opens it on the resource directory; true.
    static bool CreateInstance(const char* lpszResDir);
    // Closes every table and releases the database.
    static void ReleaseInstance();
};

// The string-keyed record of table nFileIdx read as the packed struct T, after
// checking that the table follows lpszStruct; NULL when absent or mismatched.
template <class T>
const T* _KFDBGetRecordByIdx(const char* lpszStruct, unsigned nFileIdx, const char* lpszKey) {
    KFDBSystem* pSystem = KFDBGetSystem();
    KFDBFile* pFile = pSystem ? pSystem->GetFile(nFileIdx) : NULL;
    if (!pFile) return NULL;
    VxString strStruct;
    pFile->GetStructName(strStruct);
    if (strStruct != (lpszStruct ? lpszStruct : "")) {
        ASSERT(0 && "Structure does not match!");
        return NULL;
    }
    return static_cast<const T*>(pFile->GetRecord(lpszKey));
}
