// One table file: validation of the ".sql" image, the owned record storage with its
// resolved string cells, and the key and position lookups.
#include "db/KFDBFileImpl.h"

#include <cstdint>
#include <cstring>
#include <vector>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "IVxMemery.h"
#include "VxEndian.h"
#include "VxPackages.h"

const char KFDB_MAGIC[16] = "COPYRIGHT@SQL1";

unsigned KFDBFieldWidth(int eType) {
    switch (eType) {
        case T_CHAR:
        case T_UCHAR: return 1;
        case T_SHORT:
        case T_USHORT: return 2;
        case T_INT:
        case T_UINT:
        case T_FLOAT:
        case T_LPCSTR: return 4;
        case T_DOUBLE:
        case T_INT64:
        case T_UINT64: return 8;
        default: ASSERT(0); return 0;
    }
}

namespace {

// The header and descriptor area of an image, read without trusting any count.
struct SqlHeader {
    unsigned uFieldCount;
    unsigned uRecordAmt;
    unsigned uStringSize;
    const unsigned char* lpDescriptors;
    const unsigned char* lpRecords;
    const unsigned char* lpStrings;
};

}  // namespace

// {=== Construction and loading

KFDBFileImpl::KFDBFileImpl(int nFileIdx, int nIndexField, const KFDB_FIELD_LIST& vecFields,
                           const VxString& strStruct)
    : m_nFileIdx(nFileIdx), m_strStructName(strStruct), m_vecFields(vecFields), m_uRecordAmt(0),
      m_uRecordSize(0), m_lpRecords(NULL), m_lpStorage(NULL), m_uStringSize(0), m_lpStrings(NULL),
      m_nIndexField(nIndexField) {
    for (size_t i = 0; i < m_vecFields.size(); ++i) m_uRecordSize += KFDBFieldWidth(m_vecFields[i].eType);
    // An index outside the field list cannot name a key.
    if (m_nIndexField >= (int)m_vecFields.size()) m_nIndexField = -1;
}

KFDBFileImpl::~KFDBFileImpl() { Clear(); }

void KFDBFileImpl::Clear() {
    if (m_lpStorage) VX_FREE(m_lpStorage);
    m_lpStorage = NULL;
    m_lpRecords = NULL;
    m_lpStrings = NULL;
    m_uRecordAmt = 0;
    m_uStringSize = 0;
}

int KFDBFileImpl::Load(const char* lpszFileName) {
    IF_NOT(lpszFileName) return KFDB_LOAD_INTERNAL;
    Clear();
    m_strPath = lpszFileName;
    // The file is read straight into the block that becomes the storage: no zeroed
    // buffer and no second copy of a large table.
    CVxFileHandle* pHandle = NULL;
    if (VxPackagesOpen(m_strPath.c_str(), &pHandle) != VXR_OK || !pHandle) return KFDB_LOAD_NOT_FOUND;
    const int nSize = VxPackagesSize(pHandle);
    unsigned char* lpBlock = nSize >= 1 ? AllocBlock((size_t)nSize) : NULL;
    const int nRead = lpBlock ? VxPackagesRead(lpBlock + ImageLead(), 1, (unsigned)nSize, pHandle) : 0;
    VxPackagesClose(pHandle);
    if (nSize >= 1 && !lpBlock) return KFDB_LOAD_NO_MEMORY;
    if (nRead <= 0) {
        if (lpBlock) VX_FREE(lpBlock);
        return KFDB_LOAD_NOT_FOUND;  // empty or unreadable
    }
    return Adopt(lpBlock, (size_t)nRead);  // fewer bytes: a disk file that shrank since open
}

int KFDBFileImpl::Reload() {
    Clear();
    return Load(m_strPath.c_str());
}

int KFDBFileImpl::LoadImage(const unsigned char* lpData, size_t uSize) {
    Clear();
    const int nResult = CheckLayout(lpData, uSize);
    if (nResult != KFDB_LOAD_OK) return nResult;
    unsigned char* lpBlock = AllocBlock(uSize);
    if (!lpBlock) return KFDB_LOAD_NO_MEMORY;
    std::memcpy(lpBlock + ImageLead(), lpData, uSize);
    return Adopt(lpBlock, uSize);
}

// Bytes before the image in its block, so that the record area of a file that follows
// the struct starts 16-byte aligned, as a block of its own would.
unsigned KFDBFileImpl::ImageLead() const {
    return (unsigned)((16 - (KFDB_HEADER_SIZE + KFDB_DESCRIPTOR_SIZE * m_vecFields.size()) % 16) % 16);
}

unsigned char* KFDBFileImpl::AllocBlock(size_t uSize) const {
    // The block also holds the lead and the guard byte, and the allocator counts in 32 bits.
    const uint64_t uBlock = (uint64_t)ImageLead() + uSize + 1;
    return uBlock <= 0xFFFFFFFFull ? static_cast<unsigned char*>(VX_ALLOC(uBlock)) : NULL;
}

int KFDBFileImpl::Adopt(unsigned char* lpBlock, size_t uSize) {
    unsigned char* lpImage = lpBlock + ImageLead();
    int nResult = CheckLayout(lpImage, uSize);
    if (nResult == KFDB_LOAD_OK) {
        const unsigned uRecordAmt = VxReadLE32(lpImage + 24);
        const unsigned uStringSize = VxReadLE32(lpImage + 28);
        unsigned char* lpRecords = lpImage + KFDB_HEADER_SIZE + KFDB_DESCRIPTOR_SIZE * m_vecFields.size();
        // CheckLayout() has checked that this sum is the image's size less its header.
        const uint64_t uBody = (uint64_t)uRecordAmt * m_uRecordSize + uStringSize;
        lpImage[uSize] = 0;  // the guard: every string cell reads a terminated text
        if (uBody == 0 || uBody >= 0xFFFFFFFFull) nResult = KFDB_LOAD_NO_MEMORY;
        else if (!ScanStringCells<true>(lpRecords, uRecordAmt, uStringSize)) nResult = KFDB_LOAD_STRING_BLOCK;
        if (nResult == KFDB_LOAD_OK) {
            m_lpStorage = lpBlock;
            m_lpRecords = lpRecords;
            m_uRecordAmt = uRecordAmt;
            m_uStringSize = uStringSize;
            m_lpStrings = reinterpret_cast<const char*>(lpRecords + (uBody - uStringSize));
            return KFDB_LOAD_OK;
        }
    }
    VX_FREE(lpBlock);
    return nResult;
}

// }===

// {=== Validation

int KFDBFileImpl::Validate(const unsigned char* lpData, size_t uSize) const {
    const int nResult = CheckLayout(lpData, uSize);
    if (nResult != KFDB_LOAD_OK) return nResult;
    const unsigned uStringSize = VxReadLE32(lpData + 28);
    const unsigned char* lpRecords = lpData + KFDB_HEADER_SIZE + KFDB_DESCRIPTOR_SIZE * m_vecFields.size();
    const bool bInside = ScanStringCells<false>(lpRecords, VxReadLE32(lpData + 24), uStringSize);
    return bInside ? KFDB_LOAD_OK : KFDB_LOAD_STRING_BLOCK;
}

int KFDBFileImpl::CheckLayout(const unsigned char* lpData, size_t uSize) const {
    if (!lpData) return KFDB_LOAD_INTERNAL;
    if (uSize <= KFDB_HEADER_SIZE) return KFDB_LOAD_FORMAT;
    if (VxReadLE32(lpData + 16) != KFDB_VERSION) return KFDB_LOAD_FORMAT;
    if (std::memcmp(lpData, KFDB_MAGIC, KFDB_MAGIC_CHECKED) != 0) return KFDB_LOAD_FORMAT;

    SqlHeader hdr;
    hdr.uFieldCount = VxReadLE32(lpData + 20);
    hdr.uRecordAmt = VxReadLE32(lpData + 24);
    hdr.uStringSize = VxReadLE32(lpData + 28);
    if (hdr.uFieldCount != m_vecFields.size()) return KFDB_LOAD_FIELDS;

    // The descriptors must lie inside the image before any of them is read.
    const uint64_t uDescEnd = KFDB_HEADER_SIZE + (uint64_t)KFDB_DESCRIPTOR_SIZE * hdr.uFieldCount;
    if (uDescEnd > uSize) return KFDB_LOAD_FORMAT;
    hdr.lpDescriptors = lpData + KFDB_HEADER_SIZE;
    for (unsigned i = 0; i < hdr.uFieldCount; ++i) {
        if ((int)hdr.lpDescriptors[i * KFDB_DESCRIPTOR_SIZE] != m_vecFields[i].eType) return KFDB_LOAD_FIELDS;
    }

    const uint64_t uExpected = uDescEnd + (uint64_t)hdr.uRecordAmt * m_uRecordSize + hdr.uStringSize;
    if (uExpected != uSize) return KFDB_LOAD_FORMAT;
    hdr.lpRecords = lpData + uDescEnd;
    hdr.lpStrings = hdr.lpRecords + (size_t)hdr.uRecordAmt * m_uRecordSize;

    for (unsigned i = 0; i < hdr.uFieldCount; ++i) {
        const unsigned uNameOff = VxReadLE32(hdr.lpDescriptors + i * KFDB_DESCRIPTOR_SIZE + 1);
        if (uNameOff >= hdr.uStringSize) return KFDB_LOAD_FORMAT;
        const char* lpName = reinterpret_cast<const char*>(hdr.lpStrings + uNameOff);
        const size_t uLeft = hdr.uStringSize - uNameOff;
        const size_t uLen = strnlen(lpName, uLeft);
        if (uLen == uLeft) return KFDB_LOAD_FORMAT;  // name runs off the block
        const VxString& strWant = m_vecFields[i].strName;
        if (uLen != strWant.size() || std::memcmp(lpName, strWant.data(), uLen) != 0) return KFDB_LOAD_FIELDS;
    }
    return KFDB_LOAD_OK;
}

namespace {

// Whether the uCount cells of one column, uStride bytes apart from lpCell on, all hold
// an offset below uStringSize; with bResolve each offset is also turned into the
// distance from its cell to its string, uDist being the distance from the first cell
// to the block. No branch per cell: the pass writes into every record of a large table,
// and a branch per cell would double its time. A cell past the block only shows in the
// answer; its record is never used then.
template <bool bResolve, class Byte>
bool ScanStringColumn(Byte* lpCell, unsigned uCount, size_t uStride, unsigned uDist, unsigned uStringSize) {
    if (uStringSize == 0) return uCount == 0;  // no offset is below zero
    const unsigned uStep = (unsigned)uStride;
    const unsigned uLast = uStringSize - 1;  // the largest offset allowed
    unsigned r = 0;
    bool bInside = true;
    unsigned uMax = 0;
#if defined(__SSE2__)
    // Four cells a step in one vector: their offsets compared with the last allowed
    // (unsigned, through the sign bias) and, resolving, their distances added at once.
    if (uCount >= 4) {
        const __m128i vBias = _mm_set1_epi32((int)0x80000000u);
        const __m128i vLast = _mm_xor_si128(_mm_set1_epi32((int)uLast), vBias);
        __m128i vOutside = _mm_setzero_si128();
        __m128i vDist =
            _mm_setr_epi32((int)uDist, (int)(uDist - uStep), (int)(uDist - 2 * uStep), (int)(uDist - 3 * uStep));
        const __m128i vStep4 = _mm_set1_epi32((int)(4 * uStep));
        const size_t uStride2 = 2 * uStride, uStride3 = 3 * uStride, uStride4 = 4 * uStride;
        r = uCount / 4 * 4;
        Byte* const lpFours = lpCell + (size_t)(uCount / 4) * uStride4;
        for (; lpCell != lpFours; lpCell += uStride4) {
            int n0, n1, n2, n3;
            std::memcpy(&n0, lpCell, 4);
            std::memcpy(&n1, lpCell + uStride, 4);
            std::memcpy(&n2, lpCell + uStride2, 4);
            std::memcpy(&n3, lpCell + uStride3, 4);
            const __m128i v = _mm_unpacklo_epi64(_mm_unpacklo_epi32(_mm_cvtsi32_si128(n0), _mm_cvtsi32_si128(n1)),
                                                 _mm_unpacklo_epi32(_mm_cvtsi32_si128(n2), _mm_cvtsi32_si128(n3)));
            vOutside = _mm_or_si128(vOutside, _mm_cmpgt_epi32(_mm_xor_si128(v, vBias), vLast));
            if constexpr (bResolve) {
                const __m128i d = _mm_add_epi32(v, vDist);
                vDist = _mm_sub_epi32(vDist, vStep4);
                const int d0 = _mm_cvtsi128_si32(d), d1 = _mm_cvtsi128_si32(_mm_shuffle_epi32(d, 0x55));
                const int d2 = _mm_cvtsi128_si32(_mm_shuffle_epi32(d, 0xAA));
                const int d3 = _mm_cvtsi128_si32(_mm_shuffle_epi32(d, 0xFF));
                std::memcpy(lpCell, &d0, 4);
                std::memcpy(lpCell + uStride, &d1, 4);
                std::memcpy(lpCell + uStride2, &d2, 4);
                std::memcpy(lpCell + uStride3, &d3, 4);
            }
        }
        bInside = _mm_movemask_epi8(vOutside) == 0;
        uDist -= r * uStep;
    }
#else
    // Four cells a step, their check folded into one maximum.
    for (; r + 4 <= uCount; r += 4, lpCell += 4 * uStride, uDist -= 4 * uStep) {
        const unsigned u0 = VxReadLE32(lpCell), u1 = VxReadLE32(lpCell + uStride);
        const unsigned u2 = VxReadLE32(lpCell + 2 * uStride), u3 = VxReadLE32(lpCell + 3 * uStride);
        const unsigned u01 = u0 > u1 ? u0 : u1, u23 = u2 > u3 ? u2 : u3, u = u01 > u23 ? u01 : u23;
        uMax = uMax > u ? uMax : u;
        if constexpr (bResolve) {
            const unsigned d0 = u0 + uDist, d1 = u1 + uDist - uStep;
            const unsigned d2 = u2 + uDist - 2 * uStep, d3 = u3 + uDist - 3 * uStep;
            std::memcpy(lpCell, &d0, 4);
            std::memcpy(lpCell + uStride, &d1, 4);
            std::memcpy(lpCell + 2 * uStride, &d2, 4);
            std::memcpy(lpCell + 3 * uStride, &d3, 4);
        }
    }
#endif
    for (; r < uCount; ++r, lpCell += uStride, uDist -= uStep) {
        const unsigned u = VxReadLE32(lpCell);
        uMax = uMax > u ? uMax : u;
        if constexpr (bResolve) {
            const unsigned d = u + uDist;
            std::memcpy(lpCell, &d, 4);
        }
    }
    return bInside && uMax <= uLast;
}

}  // namespace

// Whether every string cell lies inside a string block of uStringSize bytes; with
// bResolve each cell's offset becomes the distance from the cell to its string (the
// block follows the records). Runs of records small enough to stay in the cache are
// walked one string column at a time.
template <bool bResolve, class Byte>
bool KFDBFileImpl::ScanStringCells(Byte* lpRecords, unsigned uRecordAmt, unsigned uStringSize) const {
    const unsigned kRun = 2048;
    std::vector<unsigned> vecOffsets;
    unsigned uOffset = 0;
    for (size_t f = 0; f < m_vecFields.size(); ++f) {
        if (m_vecFields[f].eType == T_LPCSTR) vecOffsets.push_back(uOffset);
        uOffset += KFDBFieldWidth(m_vecFields[f].eType);
    }
    if (vecOffsets.empty()) return true;
    const size_t uStride = m_uRecordSize;
    const Byte* lpStrings = lpRecords + (size_t)uRecordAmt * uStride;
    for (unsigned uFirst = 0; uFirst < uRecordAmt; uFirst += kRun) {
        const unsigned uCount = uRecordAmt - uFirst < kRun ? uRecordAmt - uFirst : kRun;
        Byte* lpRun = lpRecords + uFirst * uStride;
        for (unsigned uCell : vecOffsets) {
            Byte* lpCell = lpRun + uCell;
            if (!ScanStringColumn<bResolve>(lpCell, uCount, uStride, (unsigned)(lpStrings - lpCell), uStringSize))
                return false;
        }
    }
    return true;
}

// }===

// {=== Lookups

const void* KFDBFileImpl::GetRecord(int nKey) const {
    IF_NOT(m_nIndexField >= 0 && (T_INT == m_vecFields[0].eType || T_UINT == m_vecFields[0].eType )) return NULL;
    return Find(&nKey);
}

const void* KFDBFileImpl::GetRecord(const char* lpszKey) const {
    if (!lpszKey || !*lpszKey) return NULL;
    IF_NOT(m_nIndexField >= 0 && (T_LPCSTR == m_vecFields[0].eType)) return NULL;
    return Find(lpszKey);
}

const void* KFDBFileImpl::GetRecordByIdx(unsigned uIdx) const {
    if (uIdx >= m_uRecordAmt) return NULL;
    return m_lpRecords + (size_t)uIdx * m_uRecordSize;
}

namespace {

// Branch-free search for the last record whose key is not above the key (records are
// ascending by their first field), then one equality check.
template <class Less, class Equal>
const unsigned char* SearchRecords(const unsigned char* lpBase, size_t uCount, unsigned uStride, Less less,
                                   Equal equal) {
    while (uCount > 1) {
        const size_t uHalf = uCount / 2;
        const unsigned char* lpMid = lpBase + uHalf * uStride;
        lpBase = less(lpMid) ? lpBase : lpMid;
        uCount -= uHalf;
    }
    return equal(lpBase) ? lpBase : NULL;
}

template <class T>
T NumberCell(const unsigned char* lpRecord) {
    T value;
    std::memcpy(&value, lpRecord, sizeof(value));
    return value;
}

template <class T>
const unsigned char* SearchNumber(const unsigned char* lpBase, size_t uCount, unsigned uStride, const void* lpKey) {
    const T key = NumberCell<T>(static_cast<const unsigned char*>(lpKey));
    return SearchRecords(
        lpBase, uCount, uStride, [key](const unsigned char* r) { return key < NumberCell<T>(r); },
        [key](const unsigned char* r) { return key == NumberCell<T>(r); });
}

const char* CellString(const unsigned char* lpRecord) { return reinterpret_cast<const KFDB_LPCSTR*>(lpRecord)->c_str(); }

}  // namespace

// The key type travels with each search, so searches may run side by side.
const void* KFDBFileImpl::Find(const void* lpKey) const {
    if (!lpKey || m_vecFields.empty() || m_uRecordAmt == 0) return NULL;
    switch (m_vecFields[0].eType) {
        case T_INT: return SearchNumber<int32_t>(m_lpRecords, m_uRecordAmt, m_uRecordSize, lpKey);
        case T_UINT: return SearchNumber<uint32_t>(m_lpRecords, m_uRecordAmt, m_uRecordSize, lpKey);
        case T_LPCSTR: {
            const char* lpszKey = static_cast<const char*>(lpKey);
            return SearchRecords(
                m_lpRecords, m_uRecordAmt, m_uRecordSize,
                [lpszKey](const unsigned char* r) { return std::strcmp(lpszKey, CellString(r)) < 0; },
                [lpszKey](const unsigned char* r) { return std::strcmp(lpszKey, CellString(r)) == 0; });
        }
        default:
            // No order to search by: every record compares equal, the middle one answers.
            ASSERT(0);
            return m_lpRecords + (m_uRecordAmt - 1) / 2 * (size_t)m_uRecordSize;
    }
}

// }===
