// Package writer: collects resources by hash, then writes the 12-byte header, the
// data back to back and the index; the bundle builder and the index reader.
#include "CPackBuilder.h"

#include <errno.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "ToolFile.h"

namespace fs = std::filesystem;

namespace {

// Stores the message when pstrError is non-null and returns false, so callers can return its
// result.
bool Fail(std::string* pstrError, const std::string& strMessage) {
    if (pstrError) *pstrError = strMessage;
    return false;
}

// Folds ASCII letters only; other bytes stay as they are. It serves the case-insensitive path
// comparison in AddEntry.
std::string Lower(std::string s) {
    for (char& ch : s)
        if (ch >= 'A' && ch <= 'Z') ch = (char)(ch + 0x20);
    return s;
}

}  // namespace

// ---- collecting -------------------------------------------------------------------

bool CPackBuilder::AddFile(const std::string& strPath, const std::string& strBytes, std::string* pstrError) {
    // The content is kept in the entry itself; strSource stays empty, so Write uses strBytes.
    Entry entry;
    entry.strBytes = strBytes;
    return AddEntry(strPath, entry, pstrError);
}

// The path is first normalised and then checked: it must be non-empty, have no parent reference
// and be no longer than VX_PACK_HASH_TEXT. Because the package index stores only the hash, two
// paths with one hash cannot coexist. The same path in another ASCII letter case replaces the
// earlier entry, while a different path is refused. Example: "Img/A.png" followed by "img/a.png"
// keeps only the second's path and content.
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

// Files are gathered first and sorted, so the add order does not depend on the directory iteration
// order. That order decides which case variant wins and which pair a collision message names.
// Entries hold only the disk path, and their bytes are read in Write. On the first failing add
// this returns false, and entries added before it stay in the builder.
bool CPackBuilder::AddTree(const std::string& strDir, const std::string& strPrefix, std::string* pstrError) {
    std::error_code ec;
    std::vector<fs::path> vecFiles;
    for (fs::recursive_directory_iterator it(strDir, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file()) vecFiles.push_back(it->path());
    if (ec) return Fail(pstrError, "cannot read the folder " + strDir + ": " + ec.message());
    std::sort(vecFiles.begin(), vecFiles.end());
    for (const fs::path& file : vecFiles) {
        // Gives a forward-slash path relative to strDir. Example: with strDir "res" and prefix
        // "res", the file "res/img/a.png" is added as "res/img/a.png"; with an empty prefix it is
        // added as "img/a.png".
        std::string strRel = file.lexically_relative(strDir).generic_string();
        Entry entry;
        entry.strSource = file.string();
        if (!AddEntry(strPrefix.empty() ? strRel : strPrefix + "/" + strRel, entry, pstrError)) return false;
    }
    return true;
}

// ---- writing ----------------------------------------------------------------------

bool CPackBuilder::Write(const std::string& strFile, std::string* pstrError) const {
    // The layout is a zeroed header, then each entry's bytes back to back in ascending hash order,
    // then one index record per entry in the same order. The index offset is known only after all
    // data is written, so the header is patched last with WriteAt. Every early return happens
    // before Commit, so the output object's destructor removes the temporary file and no partial
    // package appears.
    CToolOutputFile out;
    if (!out.Open(strFile, pstrError)) return false;
    unsigned char head[VX_PACK_HEADER_SIZE] = {0};
    if (!out.Write(head, sizeof(head), pstrError)) return false;  // patched at the end

    std::vector<unsigned char> vecIndex;
    uint64_t uOffset = VX_PACK_HEADER_SIZE;
    // Reused across entries; it holds only the disk file being written at the moment.
    std::string strLoaded;
    for (const auto& kv : m_mapEntries) {  // ascending hash order
        const Entry& entry = kv.second;
        const std::string* pBytes = &entry.strBytes;
        if (!entry.strSource.empty()) {
            if (!ToolReadFile(entry.strSource, strLoaded, pstrError)) return false;
            pBytes = &strLoaded;
        }
        // Offsets and sizes are stored as 32-bit words, so each entry must end at or below
        // 0xFFFFFFFF. This is checked before its bytes are written. Example: an offset of
        // 0xFFFFFFF0 plus 0x20 bytes is refused.
        if (uOffset + pBytes->size() > 0xFFFFFFFFull) return Fail(pstrError, strFile + ": package larger than 4 GB");
        unsigned char raw[VX_PACK_ENTRY_SIZE];
        VxWriteLE32(raw, kv.first);
        VxWriteLE32(raw + 4, (uint32_t)uOffset);
        VxWriteLE32(raw + 8, (uint32_t)pBytes->size());
        // The record's four words are the hash, offset, size and the zlib crc32 of the content;
        // rzpack's list shows the crc as "word 3".
        VxWriteLE32(raw + 12, (uint32_t)crc32(0, reinterpret_cast<const Bytef*>(pBytes->data()), (uInt)pBytes->size()));
        vecIndex.insert(vecIndex.end(), raw, raw + sizeof(raw));
        if (!out.Write(pBytes->data(), pBytes->size(), pstrError)) return false;
        uOffset += pBytes->size();
    }
    // The index must also end within 32 bits, since the header keeps its offset as a 32-bit word.
    if (uOffset + vecIndex.size() > 0xFFFFFFFFull) return Fail(pstrError, strFile + ": package larger than 4 GB");
    if (!out.Write(vecIndex.data(), vecIndex.size(), pstrError)) return false;
    // The header holds the magic, the entry count and the index offset, which is the end of the
    // data. With no entries the count is 0, the index offset equals the header size, and the file
    // is the header alone.
    VxWriteLE32(head, kMagic);
    VxWriteLE32(head + 4, (uint32_t)m_mapEntries.size());
    VxWriteLE32(head + 8, (uint32_t)uOffset);
    return out.WriteAt(0, head, sizeof(head), pstrError) && out.Commit(pstrError);
}

// ---- bundle -----------------------------------------------------------------------

namespace {

// A folder beside the bundle's output where it is built, removed unless the build
// completes; on success it replaces the output whole (the old one is moved aside, the
// new one renamed into place, the old one removed), so no file of an earlier bundle
// survives in the new one.
class CBundleStage {
public:
    // The process id in the stage name keeps simultaneous builds of one output by different
    // processes out of each other's stage folder.
    explicit CBundleStage(const fs::path& out)
        : m_out(out), m_stage(out.string() + ".partial-" + std::to_string(getpid())) {}
    // Runs on every exit path. After MoveIntoPlace the stage path no longer exists, so there is
    // nothing left to remove.
    ~CBundleStage() {
        std::error_code ec;
        fs::remove_all(m_stage, ec);
    }
    const fs::path& Path() const { return m_stage; }

    // A leftover stage of the same name is removed first; only the creation's error is reported.
    // The "ini" subfolder is made together with the stage.
    bool Create(std::string* pstrError) {
        std::error_code ec;
        fs::remove_all(m_stage, ec);
        fs::create_directories(m_stage / "ini", ec);
        return !ec || Fail(pstrError, "cannot create " + m_stage.string() + ": " + ec.message());
    }
    // symlink_status inspects a link named like the output itself, not its target. The steps are:
    // move the old output aside, rename the stage into place, then remove the old output. If the
    // stage rename fails, the old output is renamed back, so the output name returns to what it
    // held before.
    bool MoveIntoPlace(std::string* pstrError) {
        std::error_code ec;
        const fs::file_status status = fs::symlink_status(m_out, ec);
        const fs::path old = m_out.string() + ".old-" + std::to_string(getpid());
        const bool bReplace = fs::exists(status);
        if (bReplace) {
            // Only a folder is replaced: a file or link of that name is someone else's.
            if (!fs::is_directory(status))
                return Fail(pstrError, "cannot replace " + m_out.string() + ": it is not a folder");
            // A leftover aside-folder of the same name is removed so that the rename to it can
            // succeed.
            fs::remove_all(old, ec);
            fs::rename(m_out, old, ec);
            if (ec) return Fail(pstrError, "cannot replace " + m_out.string() + ": " + ec.message());
        }
        fs::rename(m_stage, m_out, ec);
        if (ec) {
            std::error_code ecBack;
            if (bReplace) fs::rename(old, m_out, ecBack);
            return Fail(pstrError, "cannot write " + m_out.string() + ": " + ec.message());
        }
        // Errors while removing the old copy are ignored, because the new bundle is already in
        // place.
        if (bReplace) fs::remove_all(old, ec);
        return true;
    }

private:
    fs::path m_out;
    fs::path m_stage;
};

}  // namespace

// Everything is validated before any staging. The extension needs a leading dot and at least one
// more character, as in ".pak". The top-level listing is sorted, so packages are built, and listed
// in data.ini, in name order. Each loose name must be a single existing top-level entry;
// symlink_status lets a link count even when its target is missing.
bool BuildBundle(const std::string& strSrc, const std::string& strOut, const std::string& strExt,
                 const std::vector<std::string>& vecLoose, std::vector<std::string>* pvecPackages,
                 std::string* pstrError) {
    if (strExt.size() < 2 || strExt[0] != '.') return Fail(pstrError, "package extension must start with a dot");
    std::error_code ec;
    std::vector<fs::directory_entry> vecTop;
    for (fs::directory_iterator it(strSrc, ec), end; !ec && it != end; it.increment(ec)) vecTop.push_back(*it);
    if (ec) return Fail(pstrError, "cannot read the folder " + strSrc + ": " + ec.message());
    std::sort(vecTop.begin(), vecTop.end());
    for (const std::string& strName : vecLoose) {
        const bool bName =
            !strName.empty() && strName != "." && strName != ".." && strName.find('/') == std::string::npos;
        if (!bName || !fs::exists(fs::symlink_status(fs::path(strSrc) / strName, ec)))
            return Fail(pstrError, "loose name '" + strName + "' is not a top-level entry of " + strSrc);
    }

    // A trailing slash leaves an empty filename, so "out/" becomes "out". The stage and aside
    // names are then built beside the folder, not inside it.
    fs::path out = fs::path(strOut).lexically_normal();
    if (!out.has_filename()) out = out.parent_path();
    // The output is replaced whole: it must not be the source or hold it.
    std::error_code ecOut, ecSrc;
    // weakly_canonical resolves links and ".." in the parts that exist. The mismatch reaching
    // absOut.end() means absOut is a component-wise prefix of absSrc, so the source is the output
    // or lies inside it. Example: output "/a/b" with source "/a/b/c" is refused, but output
    // "/a/bc" is allowed. If either resolution fails, the check is skipped.
    const fs::path absOut = fs::weakly_canonical(fs::absolute(out), ecOut);
    const fs::path absSrc = fs::weakly_canonical(fs::absolute(strSrc), ecSrc);
    if (!ecOut && !ecSrc &&
        std::mismatch(absOut.begin(), absOut.end(), absSrc.begin(), absSrc.end()).first == absOut.end())
        return Fail(pstrError, "cannot replace " + out.string() + ": it holds the source " + strSrc);
    CBundleStage stage(out);
    if (!stage.Create(pstrError)) return false;
    std::vector<std::string> vecPackages;
    // Non-directories and loose names are copied recursively into the stage. Every other directory
    // becomes one package whose resource paths start with the directory's name.
    for (const fs::directory_entry& top : vecTop) {
        std::string strName = top.path().filename().string();
        bool bLoose = std::find(vecLoose.begin(), vecLoose.end(), strName) != vecLoose.end();
        if (!top.is_directory() || bLoose) {
            fs::copy(top.path(), stage.Path() / strName,
                     fs::copy_options::recursive | fs::copy_options::overwrite_existing, ec);
            if (ec) return Fail(pstrError, "cannot copy " + top.path().string() + ": " + ec.message());
            continue;
        }
        CPackBuilder builder;
        if (!builder.AddTree(top.path().string(), strName, pstrError)) return false;
        if (!builder.Write((stage.Path() / (strName + strExt)).string(), pstrError)) return false;
        vecPackages.push_back(strName + strExt);
    }
    // One package name per line, each ending in a newline; the file is empty when the source has
    // no packaged directories.
    std::string strList;
    for (const std::string& strName : vecPackages) strList += strName + "\n";
    CToolOutputFile list;
    if (!list.Open((stage.Path() / "ini" / "data.ini").string(), pstrError) ||
        !list.Write(strList.data(), strList.size(), pstrError) || !list.Commit(pstrError))
        return false;
    // Every failure before this point leaves the previous output untouched, and the stage's
    // destructor removes the partial work.
    if (!stage.MoveIntoPlace(pstrError)) return false;
    // Filled only after the bundle is in place.
    if (pvecPackages) *pvecPackages = vecPackages;
    return true;
}

// ---- reading back -----------------------------------------------------------------

bool ReadPackageIndex(const std::string& strFile, CPackHeader& header, std::vector<CFileBlockInfo>& vecEntries,
                      uint64_t& uFileSize, std::string* pstrError) {
    // A directory is refused here with the EISDIR message rather than failing later in a read.
    struct stat st;
    if (stat(strFile.c_str(), &st) != 0) return Fail(pstrError, "cannot read " + strFile + ": " + strerror(errno));
    if (S_ISDIR(st.st_mode)) return Fail(pstrError, "cannot read " + strFile + ": " + strerror(EISDIR));
    std::ifstream in(strFile, std::ios::binary | std::ios::ate);
    if (!in) return Fail(pstrError, "cannot read " + strFile + ": " + strerror(errno));
    // Opened with ate, so tellg gives the file size before the seek back to the start.
    uFileSize = (uint64_t)in.tellg();
    unsigned char head[VX_PACK_HEADER_SIZE];
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(head), sizeof(head)))
        return Fail(pstrError, strFile + ": header truncated (" + std::to_string(uFileSize) + " bytes)");
    header = VxDecodePackHeader(head);
    // The bound is computed in 64 bits so that a large count cannot wrap. The data blocks
    // themselves are not checked here; List checks each entry with VxBlockFits.
    if (header.uIndexOffset + (uint64_t)header.uCount * VX_PACK_ENTRY_SIZE > uFileSize)
        return Fail(pstrError, strFile + ": index past end of file");
    // Cleared only after the header passes its checks. A truncated index returns false with the
    // records read so far already in vecEntries.
    vecEntries.clear();
    in.seekg(header.uIndexOffset);
    for (uint32_t i = 0; i < header.uCount; ++i) {
        unsigned char raw[VX_PACK_ENTRY_SIZE];
        if (!in.read(reinterpret_cast<char*>(raw), sizeof(raw))) return Fail(pstrError, strFile + ": index truncated");
        vecEntries.push_back(VxDecodeBlockInfo(raw));
    }
    return true;
}
