// The shell's variable store: the two fixed tables, the set rule with delayed values,
// and loading and saving the saved variables as attributes of an XML root element.
#include "system/CVariableSystem.h"

#include "CVxDirUtils.h"
#include "CVxXmlDoc.h"
#include "VxLog.h"

namespace {

// Compile-time description of one variable. Describe copies each entry into a VAR_INFO, and its
// position in the array becomes its id, so the entries must stay in the order of the header's GV_
// and UV_ enums.
struct VarDecl {
    const char* lpszName;
    unsigned char ucSave;
    unsigned char ucImmediate;
};

// The names are attribute names of stored files and stay exactly as they are.
const VarDecl s_sysVars[] = {
    {"GV_ScrWidth", 0, 0},     {"GV_ScrHeight", 0, 0},      {"GV_ResPath", 0, 0},        {"GV_DocPath", 0, 0},
    {"GV_OperatorPath", 0, 1}, {"GV_PatchPath", 0, 0},      {"GV_Version", 1, 1},        {"GV_Login_Sever", 1, 1},
    {"GV_Res_Version", 1, 1},  {"GV_Prg_Version", 1, 1},    {"GV_Restmp_Version", 1, 1}, {"GV_Prgtmp_Version", 1, 1},
    {"GV_Device_Name", 0, 1},  {"GV_PKG_IDENTIFIER", 0, 1}, {"GV_Show_Other", 1, 1},     {"GV_CLOSE_MUSIC", 1, 1},
    {"GV_CLOSE_SOUND", 1, 1},  {"GV_SOUNDVAL", 1, 1},       {"GV_MUSICVAL", 1, 1},       {"GV_KEEP_SCREEN_ON", 1, 1},
    {"GV_APP_ORDER", 1, 1},    {"GV_BUY_USERINFO", 1, 1},   {"GV_DEVICE_TOKENID", 1, 1}, {"GV_MISC", 1, 1},
    {"GV_Exe_Version", 0, 1},  {"GV_Device_Version", 0, 1}, {"GV_IDFV", 0, 1},
};

// All four user variables are saved and immediate, so Set writes them straight into the current
// values.
const VarDecl s_usrVars[] = {
    {"UV_NEWER", 1, 1},
    {"UV_GUIDE", 1, 1},
    {"UV_DRAMA", 1, 1},
    {"UV_MISC", 1, 1},
};

// FilePath joins this name onto "<GV_DOCPATH>var/".
const char* const kSysFile = "Variable.xml";

// Appends one descriptor per declaration to vecInfo, in array order, and leaves the value maps
// alone. N is deduced from the array, so the table length always matches the declarations.
template <size_t N>
void Describe(CVariableSystem::VAR_PARAM_INFO& table, const VarDecl (&decls)[N]) {
    for (const VarDecl& decl : decls) {
        CVariableSystem::VAR_INFO info;
        info.ucSave = decl.ucSave;
        info.ucImmediate = decl.ucImmediate;
        info.strName = decl.lpszName;
        table.vecInfo.push_back(info);
    }
}

}  // namespace

// vecInfo is kept, so later sets still pass the range check in Set.
void CVariableSystem::VAR_PARAM_INFO::Reset() {
    mapValue.clear();
    mapDelay.clear();
}

// {=== Life cycle

CVariableSystem::CVariableSystem() {
    Describe(m_sysParam, s_sysVars);
    Describe(m_usrParam, s_usrVars);
}

// The save has to run before the tables are replaced, because FilePath reads GV_DOCPATH from
// m_sysParam.
CVariableSystem::~CVariableSystem() {
    SaveSysVariable();
    m_sysParam = VAR_PARAM_INFO();
    m_usrParam = VAR_PARAM_INFO();
}

// GV_DOCPATH is set first because FilePath reads it. It is a delayed variable, so this first set
// fixes its current value, and a later SetSysVariable(GV_DOCPATH) only changes its delay value.
// The result is 1 even when MkDir or the load fails.
int CVariableSystem::Init(const VxString& strDocPath) {
    SetSysVariable(GV_DOCPATH, strDocPath);
    CVxDirUtils::MkDir(strDocPath + "var/");
    LoadSysVariable();
    return 1;
}

// }===

// {=== Values

void CVariableSystem::Set(VAR_PARAM_INFO& table, int nId, const VxString& strValue) {
    // An id outside the table is ignored, so no key without a descriptor is added here. The tables
    // hold at most 27 entries, so the 8-bit key below never wraps.
    if (nId < 0 || nId >= (int)table.vecInfo.size()) return;
    const unsigned char ucKey = (unsigned char)nId;
    // An immediate set leaves any earlier delay value in place.
    if (table.vecInfo[nId].ucImmediate) {
        table.mapValue[ucKey] = strValue;
        return;
    }
    // A delayed variable: the first value sticks for the store's life, later ones wait.
    table.mapDelay[ucKey] = strValue;
    // For example, setting GV_RESPATH to "a" and then "b" leaves GetSysVariable at "a" and
    // GetSysVarDelay at "b".
    if (!table.mapValue.count(ucKey)) table.mapValue[ucKey] = strValue;
}

// There is no range check: the id is cut to 8 bits, so 256 finds key 0. On a miss, strOut keeps
// its old contents.
bool CVariableSystem::Lookup(const std::map<unsigned char, VxString>& mapValues, int nId, VxString& strOut) {
    auto it = mapValues.find((unsigned char)nId);
    if (it == mapValues.end()) return false;
    strOut = it->second;
    return true;
}

void CVariableSystem::SetSysVariable(int nId, const VxString& strValue) { Set(m_sysParam, nId, strValue); }
void CVariableSystem::SetUsrVariable(int nId, const VxString& strValue) { Set(m_usrParam, nId, strValue); }
// Goes around the descriptor, so immediate variables and ids beyond the table get delay values
// too. Save writes this value in place of a saved variable's current one.
void CVariableSystem::SetSysVarDelay(int nId, const VxString& strValue) {
    m_sysParam.mapDelay[(unsigned char)nId] = strValue;
}
void CVariableSystem::SetUsrVarDelay(int nId, const VxString& strValue) {
    m_usrParam.mapDelay[(unsigned char)nId] = strValue;
}

bool CVariableSystem::GetSysVariable(int nId, VxString& strOut) const {
    return Lookup(m_sysParam.mapValue, nId, strOut);
}
bool CVariableSystem::GetUsrVariable(int nId, VxString& strOut) const {
    return Lookup(m_usrParam.mapValue, nId, strOut);
}
bool CVariableSystem::GetSysVarDelay(int nId, VxString& strOut) const {
    return Lookup(m_sysParam.mapDelay, nId, strOut);
}
bool CVariableSystem::GetUsrVarDelay(int nId, VxString& strOut) const {
    return Lookup(m_usrParam.mapDelay, nId, strOut);
}

// A missing value and an empty value both give "". The bool overloads tell them apart.
VxString CVariableSystem::ValueOf(const std::map<unsigned char, VxString>& mapValues, int nId) {
    VxString s;
    Lookup(mapValues, nId, s);
    return s;
}

VxString CVariableSystem::GetSysVariable(int nId) const { return ValueOf(m_sysParam.mapValue, nId); }
VxString CVariableSystem::GetUsrVariable(int nId) const { return ValueOf(m_usrParam.mapValue, nId); }
VxString CVariableSystem::GetSysVarDelay(int nId) const { return ValueOf(m_sysParam.mapDelay, nId); }
VxString CVariableSystem::GetUsrVarDelay(int nId) const { return ValueOf(m_usrParam.mapDelay, nId); }

// Only the user table is cleared; its descriptors stay.
void CVariableSystem::Reset() { m_usrParam.Reset(); }

// }===

// {=== Files

int CVariableSystem::LoadSysVariable() { return Load(kSysFile, m_sysParam); }
// The destructor also calls this.
int CVariableSystem::SaveSysVariable() { return Save(kSysFile, m_sysParam); }
int CVariableSystem::LoadUsrVariable(const VxString& strFile) { return Load(strFile, m_usrParam); }
int CVariableSystem::SaveUsrVariable(const VxString& strFile) { return Save(strFile, m_usrParam); }

VxString CVariableSystem::FilePath(const VxString& strFile) const {
    return GetSysVariable(GV_DOCPATH) + "var/" + strFile;
}

int CVariableSystem::Load(const VxString& strFile, VAR_PARAM_INFO& table) {
    const VxString strPath = FilePath(strFile);
    // Only variables marked ucSave are read. Existing values are never cleared, so a key with no
    // attribute in the file keeps its current value. The result is always 1.
    if (table.vecInfo.empty()) return 1;
    CVxXmlDoc doc(1, 0);
    CVxXmlNode* pRoot = doc.LoadFile(strPath, 0);
    if (!pRoot) return 1;  // missing or unreadable: the table stays as it is
    for (size_t i = 0; i < table.vecInfo.size(); ++i) {
        if (!table.vecInfo[i].ucSave) continue;
        const VxString strValue = pRoot->GetAttribute(table.vecInfo[i].strName);
        // An empty attribute leaves the current value unchanged.
        if (!strValue.empty()) table.mapValue[(unsigned char)i] = strValue;
    }
    return 1;
}

int CVariableSystem::Save(const VxString& strFile, const VAR_PARAM_INFO& table) {
    // An empty user file name counts as success and writes nothing.
    if (strFile.empty()) return 1;
    const VxString strPath = FilePath(strFile);
    if (table.vecInfo.empty()) return 1;
    CVxXmlDoc doc(1, 0);
    CVxXmlNode* pRoot = doc.LoadFile(strPath, 0);
    // An existing file's root is reused. Without one, a new root "Con" is made.
    if (!pRoot) pRoot = doc.AddChild("Con", "");
    if (!pRoot) return 0;
    // Clearing the attributes first means the file ends up holding only this table's saved
    // variables that have a value.
    pRoot->ClearAttributes();
    for (size_t i = 0; i < table.vecInfo.size(); ++i) {
        if (!table.vecInfo[i].ucSave) continue;
        VxString strValue;
        // A saved variable with no current value is skipped, even when it has a delay value.
        if (!Lookup(table.mapValue, (int)i, strValue)) continue;
        // strValue is replaced only when a delay value exists. For example, GV_SOUNDVAL with
        // current "5" and delay "8" writes "8", and the next Load makes "8" current.
        Lookup(table.mapDelay, (int)i, strValue);  // a delay value is written in its place
        pRoot->AddAttribute(table.vecInfo[i].strName, strValue);
    }
    // A file that could not be written is reported, not taken for a save.
    if (!doc.SaveFile(strPath)) {
        WriteLog("CVariableSystem : Save %s failed!", strPath.c_str());
        return 0;
    }
    return 1;
}

// }===
