// The table database: rebuilds the schema at open, owns one table file per declared
// file, and hands out tables by index and records to the scripts.
#pragma once
#include <map>
#include <string>
#include <vector>
#include "KFDBSystem.h"
#include "TSingleton.h"

class KFDBFileImpl;

class KFDBSystemImpl : public KFDBSystem, public TSingleton<KFDBSystemImpl> {
public:
    KFDBSystemImpl() {}
    ~KFDBSystemImpl() override;  // closes every table

    bool Open(const char* lpszResDir) override;
    void RegisterIndexCreater(unsigned uId, KFDBIndexCreater* lpCreater) override;
    void CloseAll() override;
    KFDBFile* GetFile(unsigned uFileIdx) override;
    void CloseFile(unsigned uFileIdx) override;
    void ReloadAll() override;
    int Reload(unsigned uFileIdx) override;
    int LuaGetRecord(lua_State* L) override;
    int LuaGetRecordAmt(lua_State* L) override;
    int LuaGetRecordByIdx(lua_State* L) override;

    unsigned GetFileCount() const { return (unsigned)m_vecFDBFiles.size(); }

private:
    // File index of the first table of a struct; (UINT)-1 when none.
    unsigned FindStructFile(const char* lpszStruct) const;
    KFDBFileImpl* FileAt(unsigned uFileIdx) const;  // NULL when closed or out of range
    // Pushes a record as a table of field name -> value.
    void PushRecord(lua_State* L, unsigned uFileIdx, const unsigned char* lpRecord) const;

    std::map<std::string, unsigned> m_mapStructFiles;
    std::vector<KFDBFileImpl*> m_vecFDBFiles;
    std::map<unsigned, KFDBIndexCreater*> m_mapIndexCreaters;
};

// The stateless companion created and released with the database.
class CEnvConfig : public IEnvConfig, public TSingleton<CEnvConfig> {
public:
    CEnvConfig() {}
};
