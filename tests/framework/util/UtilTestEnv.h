// Test helper: a resource tree mounted through the package API and the utility
// service created over it (and released with it).
#pragma once
#include <filesystem>
#include <string>
#include "CVxUtil.h"
#include "package/PackTestUtil.h"

namespace rztest {

inline void MountWithPackage(ResourceTree& tree) {
    if (!std::filesystem::exists(tree.ResPath() + "ini/data.ini")) {
        tree.Package("base.pak", {{"base/readme.txt", "base"}});
        tree.List("base.pak\n");
    }
    tree.Mount();
}

class UtilService {
public:
    // Mounts the tree (with one package, since the disk overlay serves only while a
    // package is mounted) and creates the service (Init included).
    explicit UtilService(ResourceTree& tree) : m_tree(tree) {
        MountWithPackage(m_tree);
        CVxUtil::CreateSingleton();
        SINGLETON(CVxUtil).Init();
    }
    ~UtilService() {
        CVxUtil::ReleaseSingleton();
        m_tree.Unmount();
    }
    CVxUtil& Util() { return SINGLETON(CVxUtil); }

private:
    ResourceTree& m_tree;
};

}  // namespace rztest
