// Package writer: collects resources by hash, then writes the 12-byte header, the
// data back to back and the index; the bundle builder and the index reader.
#include "CPackBuilder.h"
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <zlib.h>

namespace fs = std::filesystem;

namespace {

bool Fail(std::string* pstrError, const std::string& strMessage) {
    if (pstrError) *pstrError = strMessage;
    return false;
}

bool ReadWholeFile(const std::string& strFile, std::string& strOut) {
    std::ifstream in(strFile, std::ios::binary);
    if (!in) return false;
    strOut.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

std::string Lower(std::string s) {
    for (char& ch : s)
        if (ch >= 'A' && ch <= 'Z') ch = (char)(ch + 0x20);
    return s;
}

}  // namespace

// ---- collecting -------------------------------------------------------------------

bool CPackBuilder::AddFile(const std::string& strPath, const std::string& strBytes, std::string* pstrError) {
    Entry entry;
    entry.strBytes = strBytes;
    return AddEntry(strPath, entry, pstrError);
}

bool CPackBuilder::AddEntry(const std::string& strPath, Entry entry, std::string* pstrError) {
    StringT<char> strNorm;
    if (!NormalizePath(strPath, strNorm) || strNorm.empty()) return Fail(pstrError, "empty resource path");
    if (HasParentRef(strNorm)) return Fail(pstrError, "resource path with '..': " + strPath);
    if (strNorm.size() > VX_PACK_HASH_TEXT) return Fail(pstrError, "resource path longer than 256 bytes: " + strPath);
    uint32_t uHash = HashName(strNorm.c_str());
    auto it = m_mapEntries.find(uHash);
    if (it != m_mapEntries.end() && Lower(it->second.strPath) != Lower(strNorm))
        return Fail(pstrError, "hash collision between " + it->second.strPath + " and " + strNorm);
    entry.strPath = strNorm;
    m_mapEntries[uHash] = entry;
    return true;
}

bool CPackBuilder::AddTree(const std::string& strDir, const std::string& strPrefix, std::string* pstrError) {
    std::error_code ec;
    std::vector<fs::path> vecFiles;
    for (fs::recursive_directory_iterator it(strDir, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file()) vecFiles.push_back(it->path());
    if (ec) return Fail(pstrError, "cannot list " + strDir + ": " + ec.message());
    std::sort(vecFiles.begin(), vecFiles.end());
    for (const fs::path& file : vecFiles) {
        std::string strRel = file.lexically_relative(strDir).generic_string();
        Entry entry;
        entry.strSource = file.string();
        if (!AddEntry(strPrefix.empty() ? strRel : strPrefix + "/" + strRel, entry, pstrError)) return false;
    }
    return true;
}

// ---- writing ----------------------------------------------------------------------

bool CPackBuilder::Write(const std::string& strFile, std::string* pstrError) const {
    std::ofstream out(strFile, std::ios::binary | std::ios::trunc);
    if (!out) return Fail(pstrError, "cannot create " + strFile);
    unsigned char head[VX_PACK_HEADER_SIZE] = {0};
    out.write(reinterpret_cast<const char*>(head), sizeof(head));  // patched at the end

    std::vector<unsigned char> vecIndex;
    uint64_t uOffset = VX_PACK_HEADER_SIZE;
    std::string strLoaded;
    for (const auto& kv : m_mapEntries) {  // ascending hash order
        const Entry& entry = kv.second;
        const std::string* pBytes = &entry.strBytes;
        if (!entry.strSource.empty()) {
            if (!ReadWholeFile(entry.strSource, strLoaded)) return Fail(pstrError, "cannot read " + entry.strSource);
            pBytes = &strLoaded;
        }
        if (uOffset + pBytes->size() > 0xFFFFFFFFull) return Fail(pstrError, "package larger than 4 GB");
        unsigned char raw[VX_PACK_ENTRY_SIZE];
        VxWriteLE32(raw, kv.first);
        VxWriteLE32(raw + 4, (uint32_t)uOffset);
        VxWriteLE32(raw + 8, (uint32_t)pBytes->size());
        VxWriteLE32(raw + 12, (uint32_t)crc32(0, reinterpret_cast<const Bytef*>(pBytes->data()), (uInt)pBytes->size()));
        vecIndex.insert(vecIndex.end(), raw, raw + sizeof(raw));
        out.write(pBytes->data(), (std::streamsize)pBytes->size());
        uOffset += pBytes->size();
    }
    if (uOffset + vecIndex.size() > 0xFFFFFFFFull) return Fail(pstrError, "package larger than 4 GB");
    out.write(reinterpret_cast<const char*>(vecIndex.data()), (std::streamsize)vecIndex.size());
    VxWriteLE32(head, kMagic);
    VxWriteLE32(head + 4, (uint32_t)m_mapEntries.size());
    VxWriteLE32(head + 8, (uint32_t)uOffset);
    out.seekp(0);
    out.write(reinterpret_cast<const char*>(head), sizeof(head));
    out.close();
    if (!out) return Fail(pstrError, "write failed: " + strFile);
    return true;
}

// ---- bundle -----------------------------------------------------------------------

bool BuildBundle(const std::string& strSrc, const std::string& strOut, const std::string& strExt,
                 const std::vector<std::string>& vecLoose, std::vector<std::string>* pvecPackages,
                 std::string* pstrError) {
    if (strExt.size() < 2 || strExt[0] != '.') return Fail(pstrError, "package extension must start with a dot");
    std::error_code ec;
    std::vector<fs::directory_entry> vecTop;
    for (fs::directory_iterator it(strSrc, ec), end; !ec && it != end; it.increment(ec)) vecTop.push_back(*it);
    if (ec) return Fail(pstrError, "cannot list " + strSrc + ": " + ec.message());
    std::sort(vecTop.begin(), vecTop.end());
    fs::create_directories(fs::path(strOut) / "ini", ec);
    if (ec) return Fail(pstrError, "cannot create " + strOut + ": " + ec.message());

    std::vector<std::string> vecPackages;
    for (const fs::directory_entry& top : vecTop) {
        std::string strName = top.path().filename().string();
        bool bLoose = std::find(vecLoose.begin(), vecLoose.end(), strName) != vecLoose.end();
        if (!top.is_directory() || bLoose) {
            fs::copy(top.path(), fs::path(strOut) / strName,
                     fs::copy_options::recursive | fs::copy_options::overwrite_existing, ec);
            if (ec) return Fail(pstrError, "cannot copy " + strName + ": " + ec.message());
            continue;
        }
        CPackBuilder builder;
        if (!builder.AddTree(top.path().string(), strName, pstrError)) return false;
        if (!builder.Write((fs::path(strOut) / (strName + strExt)).string(), pstrError)) return false;
        vecPackages.push_back(strName + strExt);
    }
    std::ofstream list(fs::path(strOut) / "ini" / "data.ini", std::ios::binary | std::ios::trunc);
    for (const std::string& strName : vecPackages) list << strName << "\n";
    list.close();
    if (!list) return Fail(pstrError, "cannot write ini/data.ini");
    if (pvecPackages) *pvecPackages = vecPackages;
    return true;
}

// ---- reading back -----------------------------------------------------------------

bool ReadPackageIndex(const std::string& strFile, CPackHeader& header, std::vector<CFileBlockInfo>& vecEntries,
                      uint64_t& uFileSize, std::string* pstrError) {
    std::ifstream in(strFile, std::ios::binary | std::ios::ate);
    if (!in) return Fail(pstrError, "cannot open " + strFile);
    uFileSize = (uint64_t)in.tellg();
    unsigned char head[VX_PACK_HEADER_SIZE];
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(head), sizeof(head))) return Fail(pstrError, "header truncated");
    header = VxDecodePackHeader(head);
    if (header.uIndexOffset + (uint64_t)header.uCount * VX_PACK_ENTRY_SIZE > uFileSize)
        return Fail(pstrError, "index past end of file");
    vecEntries.clear();
    in.seekg(header.uIndexOffset);
    for (uint32_t i = 0; i < header.uCount; ++i) {
        unsigned char raw[VX_PACK_ENTRY_SIZE];
        if (!in.read(reinterpret_cast<char*>(raw), sizeof(raw))) return Fail(pstrError, "index truncated");
        vecEntries.push_back(VxDecodeBlockInfo(raw));
    }
    return true;
}
