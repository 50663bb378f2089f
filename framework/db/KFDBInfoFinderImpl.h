// The schema registry: the declared record structs and table files, two of each
// built in, the rest declared by the config scripts at every database open.
#pragma once
#include <cstddef>
#include <map>
#include <string>
#include "KFDBSystem.h"

class KFDBInfoFinderImpl : public KFDBInfoFinder {
public:
    // One record struct as the config scripts build it.
    class FILE_STRUCT {
    public:
        FILE_STRUCT() : nIndexField(-1) {}
        // Script-made structs live in the tracked allocator; NULL when it has no block.
        static void* operator new(size_t uSize) noexcept;
        static void operator delete(void* p) noexcept;
        // Destroys the structs the scripts made with "new" and never freed; called
        // once their Lua state is closed (which collects the "new_local" ones).
        static void ReleaseUncollected();

        int nIndexField;            // -1 when the struct has no index field
        KFDB_FIELD_LIST vecFields;  // declaration order
    };

    // The one registry, rebuilt by Init.
    static KFDBInfoFinderImpl& Instance();
    // Runs Init and returns the registry (the database calls it once per open).
    static KFDBInfoFinderImpl* GetInstance(const char* lpszResDir);
    // Clears everything, declares the built-ins, then runs the config scripts.
    void Init(const char* lpszResDir);
    // Clears and declares only the built-in structs and files.
    void InitBuiltins();

    // Declarations (reached from the config scripts).
    void AddField(FILE_STRUCT& st, int eType, const VxString& strName, bool bIndex = false, int nParam1 = 0,
                  int nParam2 = 0);
    void SetFieldDesc(FILE_STRUCT& st, const VxString& strDesc);
    void AddStruct(const VxString& strName, const FILE_STRUCT& st);
    void AddFile(const VxString& strFileName, const VxString& strDesc, const VxString& strStructName);

    bool GetFileFields(int n, KFDB_FIELD_LIST& vecOut) const;
    bool GetStructName(int n, VxString& strOut) const;

    void GetDbDir(VxString& strOut) const override;
    int GetFileCount() const override;
    int GetIndexField(int n) const override;
    bool GetFileName(int n, VxString& strOut) const override;
    bool GetFileDesc(int n, VxString& strOut) const override;
    int GetFieldCount(int n) const override;
    int GetFieldType(int n, int c) const override;
    bool GetFieldName(int n, int c, VxString& strOut) const override;
    bool GetFieldDesc(int n, int c, VxString& strOut) const override;
    bool GetFieldParams(int n, int c, int& nParam1, int& nParam2) const override;

private:
    KFDBInfoFinderImpl() {}
    const KFDB_FILE* FileAt(int n) const;
    const KFDB_FIELD* FieldAt(int n, int c) const;

    VxString m_strDbDir;
    std::vector<KFDB_FILE> m_vecFiles;
    std::map<std::string, FILE_STRUCT> m_mapStructs;
};

// The registry object the config scripts reach.
KFDBInfoFinderImpl* GetFdbInfoFinder();
