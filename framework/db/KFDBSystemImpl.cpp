// The table database: open, close and reload of the declared tables, the shell's
// entry points, and the three record functions the scripts call.
#include "db/KFDBSystemImpl.h"

#include <cstdint>
#include <cstring>

extern "C" {
#include <lua.h>
}

#include "IVxMemery.h"
#include "db/KFDBFileImpl.h"
#include "db/KFDBInfoFinderImpl.h"

typedef unsigned int UINT;  // spelled as in the database's check messages

const char* KFDBLoadErrorText(int nCode) {
    switch (nCode) {
        case 1: return "Internal error!";
        case 2: return "Can't not find file info!";
        case 3: return "Can't not find field info!";
        case 4: return "Memery error!";
        case 5: return "Can't not find file!";
        case 6: return "File format error!";
        case 7: return "Validate fields error!";
        case 8: return "String block error!";
        default: return "Unknown error!";
    }
}

// {=== Shell entry points

static KFDBSystemImpl* s_lpSystem = NULL;

KFDBSystem* KFDBGetSystem() { return s_lpSystem; }

// Creates the database singleton, caches its pointer, creates the companion config, and only then
// opens the tables. If the database singleton cannot be created, nothing else is made and false is
// returned. Open's result is not checked, because Open returns true after trying every declared
// file, even when some failed to load.
bool IEnvConfig::CreateInstance(const char* lpszResDir) {
    if (!KFDBSystemImpl::CreateSingleton()) return false;
    s_lpSystem = KFDBSystemImpl::GetSingletonPtr();
    CEnvConfig::CreateSingleton();
    s_lpSystem->Open(lpszResDir);
    return true;
}

// The cached pointer is cleared before the singleton is destroyed. KFDBGetSystem therefore returns
// NULL, not a freed object, while the destructor closes the tables.
void IEnvConfig::ReleaseInstance() {
    s_lpSystem = NULL;
    KFDBSystemImpl::ReleaseSingleton();
    CEnvConfig::ReleaseSingleton();
}

// }===

// {=== Open, close, reload

KFDBSystemImpl::~KFDBSystemImpl() {
    // The tables are deleted first, then both maps are emptied. The registered index creaters are
    // only dropped from the map here, not deleted.
    CloseAll();
    m_mapStructFiles.clear();
    m_mapIndexCreaters.clear();
}

// Every loaded table is deleted first, then one KFDBFileImpl is made for each file the finder
// describes, loaded from the db directory plus the file name plus ".sql". A file whose description
// or name cannot be read is skipped, so vector positions follow creation order, not the finder's
// numbering. A table that fails to load is logged and still kept. The struct map is not cleared
// here, so a name mapped before this call keeps its old index.
bool KFDBSystemImpl::Open(const char* lpszResDir) {
    CloseAll();
    KFDBInfoFinderImpl* pFinder = KFDBInfoFinderImpl::GetInstance(lpszResDir);
    // This is the default directory, which GetDbDir may replace.
    VxString strDbDir = "/db/";
    pFinder->GetDbDir(strDbDir);
    const int nCount = pFinder->GetFileCount();
    for (int n = 0; n < nCount; ++n) {
        VxString strDesc, strName, strStruct;
        if (!pFinder->GetFileDesc(n, strDesc) || !pFinder->GetFileName(n, strName)) continue;
        KFDB_FIELD_LIST vecFields;
        pFinder->GetFileFields(n, vecFields);
        pFinder->GetStructName(n, strStruct);
        // The table's own index is the vector size before push_back. For example, the third table
        // kept gets 2, which is the slot it then occupies.
        KFDBFileImpl* pFile = VX_NEW(KFDBFileImpl, (int)m_vecFDBFiles.size(), pFinder->GetIndexField(n), vecFields, strStruct);
        if (!pFile) continue;
        VxString strPath;
        strPath.Format("%s%s.sql", strDbDir.c_str(), strName.c_str());
        const int nResult = pFile->Load(strPath.c_str());
        if (nResult != 0) WriteLog("KFDBSystem : Open %s failed! %s.", strName.c_str(), KFDBLoadErrorText(nResult));
        m_vecFDBFiles.push_back(pFile);
        // The count check keeps the first table of each struct name. If tables 0 and 3 share a
        // struct, the map holds 0.
        if (!m_mapStructFiles.count(strStruct)) m_mapStructFiles[strStruct] = (unsigned)m_vecFDBFiles.size() - 1;
    }
    return true;
}

// A null creater is refused through IF_NOT. A second registration under the same id asserts and
// keeps the first creater.
void KFDBSystemImpl::RegisterIndexCreater(unsigned uId, KFDBIndexCreater* lpCreater) {
    IF_NOT(NULL != lpCreater) return;
    if (m_mapIndexCreaters.count(uId)) {
        ASSERT(0);
        return;
    }
    m_mapIndexCreaters[uId] = lpCreater;
}

// Deletes every table but leaves both maps. A struct-name lookup can still return an index past
// the now empty vector, and GetFile and FileAt turn that into NULL.
void KFDBSystemImpl::CloseAll() {
    for (KFDBFileImpl* pFile : m_vecFDBFiles) VX_DELETE(pFile);
    m_vecFDBFiles.clear();
}

// An index past the end gives NULL through IF_NOT. A slot emptied by CloseFile also gives NULL,
// because the slot itself is kept.
KFDBFile* KFDBSystemImpl::GetFile(unsigned nFileIdx) {
    IF_NOT(nFileIdx < (UINT)m_vecFDBFiles.size()) return NULL;
    return m_vecFDBFiles[nFileIdx];
}

// The slot is set to NULL instead of being erased, so the indices of later tables and the
// struct-map entries stay valid.
void KFDBSystemImpl::CloseFile(unsigned nFileIdx) {
    IF_NOT(nFileIdx < (UINT)m_vecFDBFiles.size()) return;
    VX_DELETE(m_vecFDBFiles[nFileIdx]);
    m_vecFDBFiles[nFileIdx] = NULL;
}

// Closed slots are skipped. The result of each reload is discarded.
void KFDBSystemImpl::ReloadAll() {
    for (KFDBFileImpl* pFile : m_vecFDBFiles) {
        if (pFile) pFile->Reload();
    }
}

// An index past the end and a closed slot both report KFDB_LOAD_INTERNAL. Otherwise the table's
// own reload result is returned.
int KFDBSystemImpl::Reload(unsigned nFileIdx) {
    IF_NOT(nFileIdx < (UINT)m_vecFDBFiles.size()) return KFDB_LOAD_INTERNAL;
    KFDBFileImpl* pFile = m_vecFDBFiles[nFileIdx];
    return pFile ? pFile->Reload() : KFDB_LOAD_INTERNAL;
}

// }===

// {=== Script record functions

// The struct map outlives CloseAll, so a mapped index may have no table behind it.
KFDBFileImpl* KFDBSystemImpl::FileAt(unsigned uFileIdx) const {
    return uFileIdx < m_vecFDBFiles.size() ? m_vecFDBFiles[uFileIdx] : NULL;
}

// (UINT)-1 is larger than any real index, so passing it on to GetFile or FileAt yields NULL.
unsigned KFDBSystemImpl::FindStructFile(const char* lpszStruct) const {
    auto it = m_mapStructFiles.find(lpszStruct);
    return it == m_mapStructFiles.end() ? (UINT)-1 : it->second;
}

namespace {

// Argument 1 is the struct name. lua_type is tested first so that a numeric argument is not
// converted in place by lua_tostring and then used as a name.
const char* StructArg(lua_State* L) {
    return lua_type(L, 1) == LUA_TSTRING ? lua_tostring(L, 1) : "";
}

// A Lua number as the 32 key bits of a T_INT or T_UINT cell (truncated toward zero);
// false outside both ranges.
bool NumberKey(lua_State* L, int nArg, int& nKey) {
    // lua_tonumber returns 0 for a value that is not a number, so such a key is looked up as 0.
    const double d = lua_tonumber(L, nArg);
    // The negated test also rejects NaN. For example, -2147483648.5 passes and truncates to
    // INT_MIN, and 4294967295.9 passes as 4294967295.
    if (!(d > -2147483649.0 && d < 4294967296.0)) return false;
    // Negatives pass through int64_t so truncation stays in int range. Non-negatives pass through
    // uint32_t, so 3000000000 keeps its 32 bits as a T_UINT key.
    nKey = d < 0 ? (int)(int64_t)d : (int)(uint32_t)d;
    return true;
}

}  // namespace

// Takes the struct name, then the key. Pushes one record table, or nothing when the struct is
// unknown, its table is closed, its index field is not a string or 32-bit integer, or no record
// matches.
int KFDBSystemImpl::LuaGetRecord(lua_State* L) {
    unsigned fileIdx = FindStructFile(StructArg(L));
    IF_NOT(fileIdx != (UINT)-1) return 0;
    KFDBFileImpl* pFile = FileAt(fileIdx);
    IF_NOT(NULL != pFile) return 0;
    const KFDB_FIELD_LIST& vecFields = pFile->GetFields();
    const int nIndex = pFile->GetIndexField();
    // eType is read only when nIndex is non-negative, so vecFields is never indexed with -1.
    const int indexType = nIndex >= 0 ? vecFields[nIndex].eType : 0;
    IF_NOT(indexType == T_LPCSTR || indexType == T_UINT || indexType == T_INT) return 0;

    const void* lpRecord = NULL;
    if (indexType == T_LPCSTR) {
        // A non-string key is looked up as an empty string, without converting a numeric argument
        // in place.
        lpRecord = pFile->GetRecord(lua_type(L, 2) == LUA_TSTRING ? lua_tostring(L, 2) : "");
    } else {
        int nKey = 0;
        // A number outside both 32-bit ranges finds no record instead of wrapping to some other
        // key.
        if (NumberKey(L, 2, nKey)) lpRecord = pFile->GetRecord(nKey);
    }
    if (!lpRecord) return 0;
    // The index is passed, not pFile, and PushRecord reads the field list of that same table.
    PushRecord(L, fileIdx, static_cast<const unsigned char*>(lpRecord));
    return 1;
}

// Pushes the record count as an integer. Pushes nothing for an unknown struct or a closed table.
int KFDBSystemImpl::LuaGetRecordAmt(lua_State* L) {
    unsigned fileIdx = FindStructFile(StructArg(L));
    IF_NOT(fileIdx != (UINT)-1) return 0;
    KFDBFileImpl* pFile = FileAt(fileIdx);
    IF_NOT(NULL != pFile) return 0;
    lua_pushinteger(L, (lua_Integer)pFile->GetRecordAmt());
    return 1;
}

// The not-found marker goes straight to GetFile, whose range check turns (UINT)-1 into NULL.
int KFDBSystemImpl::LuaGetRecordByIdx(lua_State* L) {
    unsigned fileIdx = FindStructFile(StructArg(L));
    KFDBFile* pFile = GetFile(fileIdx);
    IF_NOT(NULL != pFile) return 0;
    const double dPos = lua_tonumber(L, 2);
    // Positions are 1-based as in Lua. 0, negatives, NaN and values past the unsigned range are
    // rejected. For example, 2.7 passes and reads record 1 after truncation.
    if (!(dPos >= 1.0 && dPos < 4294967296.0)) return 0;
    const void* lpRecord = pFile->GetRecordByIdx((unsigned)dPos - 1);
    if (!lpRecord) return 0;
    PushRecord(L, fileIdx, static_cast<const unsigned char*>(lpRecord));
    return 1;
}

// The caller must pass the index of an open table. Both callers have already checked it against
// NULL.
void KFDBSystemImpl::PushRecord(lua_State* L, unsigned uFileIdx, const unsigned char* lpRecord) const {
    // The table's own copy of its struct describes exactly the bytes of its records.
    const KFDB_FIELD_LIST& vecFields = m_vecFDBFiles[uFileIdx]->GetFields();
    lua_newtable(L);
    // Cells are packed in field order. The offset grows by each field's width before the switch,
    // so a field of unknown type still moves past its cell.
    unsigned uOffset = 0;
    for (const KFDB_FIELD& field : vecFields) {
        const unsigned char* lpCell = lpRecord + uOffset;
        uOffset += KFDBFieldWidth(field.eType);
        switch (field.eType) {
            case T_INT:
            // T_UINT is read as signed 32 bits. A stored 4294967295 therefore reaches Lua as -1,
            // the same bits NumberKey makes from 4294967295.
            case T_UINT: {
                int32_t nValue;
                // memcpy is used because a cell's offset need not be aligned for its type.
                std::memcpy(&nValue, lpCell, sizeof(nValue));
                lua_pushinteger(L, nValue);
                break;
            }
            case T_DOUBLE: {
                double dValue;
                std::memcpy(&dValue, lpCell, sizeof(dValue));
                lua_pushnumber(L, dValue);
                break;
            }
            case T_LPCSTR:
                // A string cell holds a KFDB_LPCSTR object, not characters. lua_pushstring copies
                // its text into Lua.
                lua_pushstring(L, reinterpret_cast<const KFDB_LPCSTR*>(lpCell)->c_str());
                break;
            default:
                ASSERT(false);
                continue;  // nil leaves the key absent
        }
        // Sets name = value and pops the value, leaving the record table on top for the caller.
        lua_setfield(L, -2, field.strName.c_str());
    }
}

// }===
