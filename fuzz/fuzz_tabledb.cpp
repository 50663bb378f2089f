// Fuzz target: table-file images against a few record structs (the first byte picks
// one); a loaded table is walked record by record and searched by key.
#include <stdint.h>
#include <string.h>

#include "IVxMemery.h"
#include "db/KFDBFileImpl.h"

namespace {

struct Schema {
    int nIndexField;
    KFDB_FIELD_LIST vecFields;
};

const Schema* Schemas(size_t& uCount) {
    static const Schema s_schemas[] = {
        {0, {KFDB_FIELD(T_INT, "id"), KFDB_FIELD(T_LPCSTR, "name"), KFDB_FIELD(T_UCHAR, "level")}},
        {0, {KFDB_FIELD(T_LPCSTR, "file"), KFDB_FIELD(T_LPCSTR, "plist")}},
        {-1, {KFDB_FIELD(T_UCHAR, "a"), KFDB_FIELD(T_UCHAR, "b"), KFDB_FIELD(T_UINT, "c")}},
        {0,
         {KFDB_FIELD(T_UINT, "k"), KFDB_FIELD(T_CHAR, "c"), KFDB_FIELD(T_SHORT, "s"), KFDB_FIELD(T_USHORT, "us"),
          KFDB_FIELD(T_FLOAT, "f"), KFDB_FIELD(T_DOUBLE, "d"), KFDB_FIELD(T_INT64, "i64"), KFDB_FIELD(T_UINT64, "u64"),
          KFDB_FIELD(T_LPCSTR, "t")}},
    };
    uCount = sizeof(s_schemas) / sizeof(s_schemas[0]);
    return s_schemas;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    IVxMemery::CreateInstance("fuzz");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    size_t uCount = 0;
    const Schema& schema = Schemas(uCount)[data[0] % uCount];
    KFDBFileImpl file(0, schema.nIndexField, schema.vecFields, "FUZZ");
    if (file.LoadImage(data + 1, size - 1) != 0) return 0;

    // Read every cell, resolving every string cell, as the scripts' record push does.
    size_t uSum = 0;
    for (unsigned r = 0; r < file.GetRecordAmt(); ++r) {
        const unsigned char* lpRecord = static_cast<const unsigned char*>(file.GetRecordByIdx(r));
        unsigned uOffset = 0;
        for (const KFDB_FIELD& f : schema.vecFields) {
            if (f.eType == T_LPCSTR) uSum += strlen(reinterpret_cast<const KFDB_LPCSTR*>(lpRecord + uOffset)->c_str());
            else uSum += lpRecord[uOffset];
            uOffset += KFDBFieldWidth(f.eType);
        }
    }
    // Search for the first and last record's keys and for keys that are absent.
    if (file.GetRecordAmt() > 0 && schema.nIndexField == 0) {
        const void* lpFirst = file.GetRecordByIdx(0);
        if (schema.vecFields[0].eType == T_LPCSTR) {
            uSum += file.GetRecord(reinterpret_cast<const KFDB_LPCSTR*>(lpFirst)->c_str()) != nullptr;
            uSum += file.GetRecord("~~absent~~") != nullptr;
        } else {
            int nKey;
            memcpy(&nKey, lpFirst, sizeof(nKey));
            uSum += file.GetRecord(nKey) != nullptr;
            uSum += file.GetRecord((int)((unsigned)nKey - 1u)) != nullptr;
        }
    }
    return uSum == 0xFFFFFFFF;  // keeps the reads alive
}
