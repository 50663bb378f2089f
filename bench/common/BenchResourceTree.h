// A temporary resource tree for benchmarks: "res/" with one package listed in
// "res/ini/data.ini", an empty "patch/", mounted through the package API and
// removed with everything in it when the tree goes.
#pragma once
#include <stdio.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "CPackBuilder.h"
#include "IVxMemery.h"
#include "VxPackages.h"

namespace rzbench {

class CBenchResourceTree {
public:
    // szTag names the temporary folder, /tmp/rz-bench-<tag>-XXXXXX.
    explicit CBenchResourceTree(const char* szTag) {
        std::string tmpl = std::string("/tmp/rz-bench-") + szTag + "-XXXXXX";
        m_strRoot = mkdtemp(&tmpl[0]) ? tmpl : std::string("/tmp/rz-bench-") + szTag;
        std::filesystem::create_directories(m_strRoot + "/res/ini");
        std::filesystem::create_directories(m_strRoot + "/patch");
    }
    ~CBenchResourceTree() {
        if (m_bMounted) VxPackagesRemove(nullptr);
        std::error_code ec;
        std::filesystem::remove_all(m_strRoot, ec);
    }
    CBenchResourceTree(const CBenchResourceTree&) = delete;
    CBenchResourceTree& operator=(const CBenchResourceTree&) = delete;

    const std::string& Root() const { return m_strRoot; }

    // Writes res/<szName> from the builder, lists it as the only package and mounts the tree.
    void MountPackage(CPackBuilder& builder, const char* szName) {
        std::string strError;
        builder.Write(m_strRoot + "/res/" + szName, &strError);
        FILE* fp = fopen((m_strRoot + "/res/ini/data.ini").c_str(), "wb");
        if (fp) {
            fprintf(fp, "%s\n", szName);
            fclose(fp);
        }
        if (!IVxMemery::PeekInstance()) IVxMemery::CreateInstance("bench");
        VxPackagesInit((m_strRoot + "/res/").c_str(), (m_strRoot + "/patch/").c_str());
        m_bMounted = true;
    }

private:
    std::string m_strRoot;
    bool m_bMounted = false;
};

}  // namespace rzbench
