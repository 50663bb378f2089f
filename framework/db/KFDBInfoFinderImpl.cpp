// The schema registry: built-in structs and files, the declarations the config
// scripts make, and the range-checked queries the database runs.
#include "db/KFDBInfoFinderImpl.h"

#include <set>

#include "IVxMemery.h"
#include "db/KFDBConfigScripts.h"

// {=== Script-made structs

// Blocks of the structs the scripts hold (main thread only, like the scripts).
static std::set<void*>& LiveStructs() {
    // A function-local set is built on first use, so it already exists when the first script-made
    // struct is allocated, whatever the order of static initialisation.
    static std::set<void*> s_setLive;
    return s_setLive;
}

// The block comes from the tracked allocator, tagged with this file and line, and is recorded in
// the live set. Because this operator is noexcept, a NULL result makes the new-expression yield
// NULL without running the constructor; this happens when there is no allocator instance or the
// allocation fails.
void* KFDBInfoFinderImpl::FILE_STRUCT::operator new(size_t uSize) noexcept {
    IVxMemery* pMem = IVxMemery::GetInstance();
    void* p = pMem ? pMem->Alloc((unsigned)uSize, __FILE__, __LINE__) : NULL;
    if (p) LiveStructs().insert(p);
    return p;
}

// The block leaves the live set before it is freed, so ReleaseUncollected never destroys or frees
// it a second time.
void KFDBInfoFinderImpl::FILE_STRUCT::operator delete(void* p) noexcept {
    if (!p) return;
    LiveStructs().erase(p);
    IVxMemery::GetInstance()->Free(p);
}

void KFDBInfoFinderImpl::FILE_STRUCT::ReleaseUncollected() {
    // One block at a time, each leaving the set before it is destroyed.
    std::set<void*>& setLive = LiveStructs();
    // Taking begin() again on each pass keeps the loop valid even if a destructor changes the set.
    // Each block is destroyed and freed by hand, so operator delete is never entered for it.
    while (!setLive.empty()) {
        void* p = *setLive.begin();
        setLive.erase(setLive.begin());
        static_cast<FILE_STRUCT*>(p)->~FILE_STRUCT();
        IVxMemery::GetInstance()->Free(p);
    }
}

// }===

// {=== Life cycle

KFDBInfoFinderImpl& KFDBInfoFinderImpl::Instance() {
    // There is one object for the whole program, and each Init rebuilds it in place. Init
    // therefore has to start by clearing what the previous run declared.
    static KFDBInfoFinderImpl s_instance;
    return s_instance;
}

KFDBInfoFinderImpl* GetFdbInfoFinder() { return &KFDBInfoFinderImpl::Instance(); }

KFDBInfoFinderImpl* KFDBInfoFinderImpl::GetInstance(const char* lpszResDir) {
    KFDBInfoFinderImpl& inst = Instance();
    // Every call runs Init again, so each database open discards the previous open's script
    // declarations and declares them afresh.
    inst.Init(lpszResDir);
    return &inst;
}

void KFDBInfoFinderImpl::InitBuiltins() {
    // Clearing first makes Init repeatable. Without it, a second run would hit the duplicate
    // asserts in AddStruct and AddFile for the built-ins.
    m_vecFiles.clear();
    m_mapStructs.clear();
    m_strDbDir = "/db/";

    static const struct { int eType; const char* lpszName; const char* lpszDesc; } s_system[] = {
        {T_UCHAR, "ucFontAnti", "text anti-aliasing on"},
        {T_UCHAR, "ucFrameRate", "frame-rate display on"},
        {T_UCHAR, "ucNetThruput", "network-traffic display on"},
        {T_UCHAR, "ucProcessFrameRate", "logic frame rate of the game"},
        {T_UCHAR, "ucMinRenderFrameRate", "minimum render frame rate"},
        {T_UCHAR, "ucMaxRenderFrameRate", "maximum render frame rate"},
        {T_UINT, "uMaxLeaveTime", "minutes away before the automatic update check runs again"},
    };
    FILE_STRUCT stSystem;
    // Each row adds its field and then sets that field's description. This order is required
    // because SetFieldDesc writes to the last field added.
    for (const auto& f : s_system) {
        AddField(stSystem, f.eType, f.lpszName);
        SetFieldDesc(stSystem, f.lpszDesc);
    }
    // The struct is copied into the map, so the local can go out of scope. Its nIndexField stays
    // -1 because no field was marked as the index.
    AddStruct("FDB_SYSTEM", stSystem);

    FILE_STRUCT stSpriteMap;
    // The index field "file" is field 0. String lookups in a table file depend on this, because
    // they require field 0 to be T_LPCSTR and search on it.
    AddField(stSpriteMap, T_LPCSTR, "file", true);
    SetFieldDesc(stSpriteMap, "texture file: the sprite (frame) name");
    AddField(stSpriteMap, T_LPCSTR, "plist");
    SetFieldDesc(stSpriteMap, "texture set: the sprite sheet holding the frame");
    AddStruct("FDB_SPRITE_MAP", stSpriteMap);

    // Each file copies its struct's fields by name, so the files must be added after their
    // structs.
    AddFile("System", "game system configuration", "FDB_SYSTEM");
    AddFile("SpriteMap", "texture set", "FDB_SPRITE_MAP");
}

void KFDBInfoFinderImpl::Init(const char* lpszResDir) {
    InitBuiltins();
    // The scripts run after the built-ins and can refer to them. A failed run is only asserted,
    // and the built-ins stay declared.
    int succ = RunConfigScripts(lpszResDir ? lpszResDir : "");
    ASSERT(succ);
}

// }===

// {=== Declarations

void KFDBInfoFinderImpl::AddField(FILE_STRUCT& st, int eType, const VxString& strName, bool bIndex, int nParam1,
                                  int nParam2) {
    if (bIndex) {
        // A field declared as the index with any other type is logged and dropped entirely, not
        // merely left unindexed.
        if (eType != T_INT && eType != T_UINT && eType != T_LPCSTR) {
            WriteLog("*ASSERT(%s) in %d line of %s*", "0 && \"Index field must be T_UINT\xA1\xA2T_LPCSTR!\"",
                     __LINE__, __FILE__);
            return;
        }
        // This is the position the field is about to take. If a struct declares a second index
        // field, it replaces the first.
        st.nIndexField = (int)st.vecFields.size();
    }
    KFDB_FIELD field;
    field.eType = eType;
    field.strName = strName;
    field.nParam1 = nParam1;
    field.nParam2 = nParam2;
    st.vecFields.push_back(field);
}

void KFDBInfoFinderImpl::SetFieldDesc(FILE_STRUCT& st, const VxString& strDesc) {
    // The description goes to the most recent field; on a struct with no fields the call does
    // nothing.
    if (!st.vecFields.empty()) st.vecFields.back().strDesc = strDesc;
}

void KFDBInfoFinderImpl::AddStruct(const VxString& strName, const FILE_STRUCT& st) {
    // The count check comes before operator[], which would insert a new entry. A duplicate name
    // keeps the first struct.
    if (m_mapStructs.count(strName)) {
        ASSERT(0);
        return;
    }
    m_mapStructs[strName] = st;
}

void KFDBInfoFinderImpl::AddFile(const VxString& strFileName, const VxString& strDesc, const VxString& strStructName) {
    for (const KFDB_FILE& file : m_vecFiles) {
        if (file.strFileName == strFileName) {
            ASSERT(0 && "Duplicate FileName!");
            return;
        }
    }
    auto it = m_mapStructs.find(strStructName);
    if (it == m_mapStructs.end()) {
        ASSERT(0 && "This structure is undefined!");
        return;
    }
    // The fields and index are copied now, so a struct redeclared later does not reach files
    // already added.
    KFDB_FILE file;
    file.strFileName = strFileName;
    file.strDesc = strDesc;
    file.strStructName = strStructName;
    file.nIndexField = it->second.nIndexField;
    file.vecFields = it->second.vecFields;
    m_vecFiles.push_back(file);
}

// }===

// {=== Queries

const KFDB_FILE* KFDBInfoFinderImpl::FileAt(int n) const {
    // A negative or too-large index gives NULL, which is how every query below reports an unknown
    // file.
    return (n >= 0 && n < (int)m_vecFiles.size()) ? &m_vecFiles[n] : NULL;
}

const KFDB_FIELD* KFDBInfoFinderImpl::FieldAt(int n, int c) const {
    const KFDB_FILE* pFile = FileAt(n);
    if (!pFile || c < 0 || c >= (int)pFile->vecFields.size()) return NULL;
    return &pFile->vecFields[c];
}

void KFDBInfoFinderImpl::GetDbDir(VxString& strOut) const {
    // strOut is left untouched when the directory is empty.
    if (!m_strDbDir.empty()) strOut = m_strDbDir;
}

int KFDBInfoFinderImpl::GetFileCount() const { return (int)m_vecFiles.size(); }

int KFDBInfoFinderImpl::GetIndexField(int n) const {
    const KFDB_FILE* pFile = FileAt(n);
    return pFile ? pFile->nIndexField : -1;
}

bool KFDBInfoFinderImpl::GetFileName(int n, VxString& strOut) const {
    const KFDB_FILE* pFile = FileAt(n);
    if (pFile) strOut = pFile->strFileName;
    return pFile != NULL;
}

bool KFDBInfoFinderImpl::GetFileDesc(int n, VxString& strOut) const {
    const KFDB_FILE* pFile = FileAt(n);
    if (pFile) strOut = pFile->strDesc;
    return pFile != NULL;
}

bool KFDBInfoFinderImpl::GetStructName(int n, VxString& strOut) const {
    const KFDB_FILE* pFile = FileAt(n);
    if (pFile) strOut = pFile->strStructName;
    return pFile != NULL;
}

bool KFDBInfoFinderImpl::GetFileFields(int n, KFDB_FIELD_LIST& vecOut) const {
    const KFDB_FILE* pFile = FileAt(n);
    if (pFile) vecOut = pFile->vecFields;
    return pFile != NULL;
}

int KFDBInfoFinderImpl::GetFieldCount(int n) const {
    const KFDB_FILE* pFile = FileAt(n);
    return pFile ? (int)pFile->vecFields.size() : 0;
}

int KFDBInfoFinderImpl::GetFieldType(int n, int c) const {
    const KFDB_FIELD* pField = FieldAt(n, c);
    // Returns 0 for an unknown file or a column out of range.
    return pField ? pField->eType : 0;
}

bool KFDBInfoFinderImpl::GetFieldName(int n, int c, VxString& strOut) const {
    const KFDB_FIELD* pField = FieldAt(n, c);
    if (pField) strOut = pField->strName;
    return pField != NULL;
}

bool KFDBInfoFinderImpl::GetFieldDesc(int n, int c, VxString& strOut) const {
    const KFDB_FIELD* pField = FieldAt(n, c);
    if (pField) strOut = pField->strDesc;
    return pField != NULL;
}

bool KFDBInfoFinderImpl::GetFieldParams(int n, int c, int& nParam1, int& nParam2) const {
    const KFDB_FIELD* pField = FieldAt(n, c);
    // On failure nParam1 and nParam2 keep the values the caller passed in.
    if (!pField) return false;
    nParam1 = pField->nParam1;
    nParam2 = pField->nParam2;
    return true;
}

// }===
