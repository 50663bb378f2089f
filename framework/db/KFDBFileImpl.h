// One table file: validates a ".sql" image against its struct, keeps the records
// and string block in one owned buffer and answers lookups by key or position.
#pragma once
#include <cstddef>
#include "KFDBSystem.h"

// Load results; their texts belong to the database (KFDBLoadErrorText).
enum KFDB_LOAD_RESULT {
    KFDB_LOAD_OK = 0,
    KFDB_LOAD_INTERNAL = 1,      // no path or no image
    KFDB_LOAD_NO_MEMORY = 4,     // storage cannot be allocated
    KFDB_LOAD_NOT_FOUND = 5,     // unreadable through the packages
    KFDB_LOAD_FORMAT = 6,        // size, version, magic or name offset wrong
    KFDB_LOAD_FIELDS = 7,        // field count, a type or a name differs from the struct
    KFDB_LOAD_STRING_BLOCK = 8,  // a string cell points outside the string block
};

class KFDBFileImpl : public KFDBFile {
public:
    // Copies the struct and computes the record size; nothing is loaded yet.
    KFDBFileImpl(int nFileIdx, int nIndexField, const KFDB_FIELD_LIST& vecFields, const VxString& strStruct);
    ~KFDBFileImpl() override;
    KFDBFileImpl(const KFDBFileImpl&) = delete;
    KFDBFileImpl& operator=(const KFDBFileImpl&) = delete;

    // Reads a table file through the resource packages; a KFDB_LOAD_RESULT.
    int Load(const char* lpszFileName);
    // Loads the stored path again.
    int Reload();
    // Validates and takes in a whole file image (no path is remembered); a KFDB_LOAD_RESULT.
    // On any failure the table is left empty.
    int LoadImage(const unsigned char* lpData, size_t uSize);
    // Validates an image without keeping it; a KFDB_LOAD_RESULT.
    int Validate(const unsigned char* lpData, size_t uSize) const;

    unsigned GetRecordSize() const { return m_uRecordSize; }
    const KFDB_FIELD_LIST& GetFields() const { return m_vecFields; }
    int GetIndexField() const { return m_nIndexField; }

    int GetFileIdx() const override { return m_nFileIdx; }
    int GetFieldCount() const override { return (int)m_vecFields.size(); }
    unsigned GetRecordAmt() const override { return m_uRecordAmt; }
    void GetStructName(VxString& strOut) const override { strOut = m_strStructName; }
    const void* GetRecord(int nKey) const override;
    const void* GetRecord(const char* lpszKey) const override;
    const void* GetRecordByIdx(unsigned uIdx) const override;
    const void* Find(const void* lpKey) const override;

private:
    void Clear();
    // A block for an image of uSize bytes: ImageLead() bytes, the image, one guard byte.
    unsigned char* AllocBlock(size_t uSize) const;
    unsigned ImageLead() const;
    // Takes over a block of AllocBlock holding an image of uSize bytes as the storage,
    // after checking it and resolving its string cells; frees the block on any failure.
    int Adopt(unsigned char* lpBlock, size_t uSize);
    // Every check but the string cells'; a KFDB_LOAD_RESULT.
    int CheckLayout(const unsigned char* lpData, size_t uSize) const;
    // Whether every string cell lies inside the string block that follows the records;
    // with bResolve each cell is also turned into the distance to its string.
    template <bool bResolve, class Byte>
    bool ScanStringCells(Byte* lpRecords, unsigned uRecordAmt, unsigned uStringSize) const;

    int m_nFileIdx;
    VxString m_strPath;
    VxString m_strStructName;
    KFDB_FIELD_LIST m_vecFields;
    unsigned m_uRecordAmt;
    unsigned m_uRecordSize;
    unsigned char* m_lpRecords;
    unsigned char* m_lpStorage;  // the lead, the file image (records, then the string block), one zero guard byte
    unsigned m_uStringSize;
    const char* m_lpStrings;
    int m_nIndexField;
};
