// Test helpers for resource packages: raw package bytes with any header and index,
// and a resource tree (resource and patch directories) built with the package writer.
#pragma once
#include <stdint.h>
#include <string>
#include <vector>

#include "CPackBuilder.h"
#include "FrameworkTestEnv.h"
#include "TempDir.h"
#include "VxPackFormat.h"
#include "VxPackages.h"
#include "gtest/gtest.h"

namespace rztest {

// Bytes of a package file laid out exactly as given: header, data from offset 12, index.
inline std::string RawPackage(uint32_t uCount, uint32_t uIndexOffset, const std::string& strData,
                              const std::vector<CFileBlockInfo>& vecIndex, uint32_t uWord0 = 0) {
    std::string out(VX_PACK_HEADER_SIZE, '\0');
    unsigned char* p = reinterpret_cast<unsigned char*>(&out[0]);
    VxWriteLE32(p, uWord0);
    VxWriteLE32(p + 4, uCount);
    VxWriteLE32(p + 8, uIndexOffset);
    out += strData;
    for (const CFileBlockInfo& e : vecIndex) {
        unsigned char raw[VX_PACK_ENTRY_SIZE];
        VxWriteLE32(raw, e.uHash);
        VxWriteLE32(raw + 4, e.uOffset);
        VxWriteLE32(raw + 8, e.uSize);
        VxWriteLE32(raw + 12, e.uExtra);
        out.append(reinterpret_cast<const char*>(raw), sizeof(raw));
    }
    return out;
}

// A resource directory "res/" and a patch directory "patch/" under a temporary folder.
class ResourceTree {
public:
    ResourceTree() { EnsureFramework(); }
    ~ResourceTree() {
        if (m_bMounted) VxPackagesRemove(nullptr);
    }

    std::string ResPath() const { return m_dir.path() + "/res/"; }
    std::string PatchPath() const { return m_dir.path() + "/patch/"; }
    const TempDir& Dir() const { return m_dir; }

    // Writes the package res/<strName> holding the given (path, bytes) pairs.
    void Package(const std::string& strName, const std::vector<std::pair<std::string, std::string>>& files) {
        CPackBuilder builder;
        std::string strError;
        for (const auto& f : files) ASSERT_TRUE(builder.AddFile(f.first, f.second, &strError)) << strError;
        m_dir.write("res/" + strName, "");
        ASSERT_TRUE(builder.Write(m_dir / ("res/" + strName), &strError)) << strError;
    }
    void Loose(const std::string& strRel, const std::string& strBytes) { m_dir.write(strRel, strBytes); }
    void List(const std::string& strText) { m_dir.write("res/ini/data.ini", strText); }

    unsigned Mount() {
        m_dir.write("patch/.keep", "");
        m_bMounted = true;
        return VxPackagesInit(ResPath().c_str(), PatchPath().c_str());
    }
    void Unmount() {
        VxPackagesRemove(nullptr);
        m_bMounted = false;
    }

private:
    TempDir m_dir;
    bool m_bMounted = false;
};

// Whole-file read through VxPackagesReadFile; "<code name>" on failure.
inline std::string ReadWhole(const char* szPath) {
    unsigned char* pBuffer = nullptr;
    unsigned uSize = 0;
    unsigned uResult = VxPackagesReadFile(szPath, &pBuffer, &uSize);
    if (uResult != VXR_OK) return std::string("<") + VxPackagesResultText(uResult) + ">";
    std::string out(reinterpret_cast<char*>(pBuffer), uSize);
    VxPackagesFreeBuffer(pBuffer);
    return out;
}

// Whole-file read through a handle, in chunks of uChunk bytes of one-byte elements
// (a package handle reads all or nothing, so the last chunk is cut to what is left).
inline std::string ReadByHandle(const char* szPath, unsigned uChunk = 4096) {
    CVxFileHandle* pHandle = nullptr;
    unsigned uResult = VxPackagesOpen(szPath, &pHandle);
    if (uResult != VXR_OK) return std::string("<") + VxPackagesResultText(uResult) + ">";
    std::string out;
    int nLeft = VxPackagesSize(pHandle);
    std::vector<char> buf(uChunk);
    while (nLeft > 0) {
        unsigned uWant = (unsigned)nLeft < uChunk ? (unsigned)nLeft : uChunk;
        int n = VxPackagesRead(buf.data(), 1, uWant, pHandle);
        if (n <= 0) break;
        out.append(buf.data(), (size_t)n);
        nLeft -= n;
    }
    VxPackagesClose(pHandle);
    return out;
}

}  // namespace rztest
