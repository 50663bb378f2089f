// The READMEs say what their folders hold today. The convention they follow: the top
// README describes every top-level folder in its layout table and names every test
// executable, benchmark and fuzz target; a top-level folder split into areas (a
// subfolder holding .cpp, .h or .lua files, at any depth) has one README.md of its
// own, at its top, naming each area as `area/` (the areas have none); a folder of
// loose files (app/, cmake/, scripts/) is described by the top README alone, and so
// are tests/ (the mirror of the product folders), bench/ and fuzz/, which have their
// own sections there.
//
// What the READMEs name must exist: a name in backticks made only of letters, digits,
// "_", ".", "+", "-" and "/" is a path of the tree when it ends with "/" (a folder), when
// its last part has a file extension of the tree's kinds (.h, .cpp, .lua, .md, ...),
// or when it has a "/" and its first part is the name of a folder of the tree. Such a
// name must be a file or folder of the tree, or the end of one's path after a "/"
// (`CCNode.h`, `gui/CCScrollView.h`: a README names its areas' files from its own
// folder, and may name a neighbour's). Not checked: build outputs (`build/...`) and
// names with a placeholder part in capitals (`db/NAME.txt`); placeholders in angle
// brackets (`tests/<layer>/`) are no names.
#include <gtest/gtest.h>
#include <unistd.h>

#include <ctype.h>
#include <string.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const char* const kExtensions[] = {"h",      "cpp",  "c",     "inc",  "lua", "pkg", "cmake", "txt", "md",
                                   "sh",     "py",   "plist", "ccbi", "png", "jpg", "tmx",   "tga", "fnt",
                                   "ogg",    "wav",  "json",  "xml",  "zip", "pak", "bin",   "sql", "dat",
                                   "bplist", "webp", "tif",   "ini",  "pvr", "pkm"};

// Top-level folders that hold no part of the tree: the repository's own and build trees.
bool IsOutsideTheTree(const std::string& strTop) {
    return strTop == ".git" || strTop == ".cache" || strTop == "build" || strTop.rfind("build-", 0) == 0;
}

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// The source tree: this executable sits in the build tree at RZ_SOURCE_FROM_BINARY
// from the sources' root.
fs::path SourceRoot() {
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return (exe.parent_path() / RZ_SOURCE_FROM_BINARY).lexically_normal();
}

// Every file and folder of a tree, as paths from its root with "/" between parts and
// after a folder's name.
class CTree {
public:
    explicit CTree(const fs::path& root) : m_root(root) {
        for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
            const std::string strRel = it->path().lexically_relative(root).generic_string();
            if (it.depth() == 0 && it->is_directory() && IsOutsideTheTree(strRel)) {
                it.disable_recursion_pending();
                continue;
            }
            if (it->is_directory()) {
                m_setEntries.insert(strRel + "/");
                m_setFolderNames.insert(it->path().filename().string());
            } else {
                m_setEntries.insert(strRel);
            }
        }
    }

    const fs::path& root() const { return m_root; }
    const std::set<std::string>& entries() const { return m_setEntries; }
    bool isFolderName(const std::string& strName) const { return m_setFolderNames.count(strName) != 0; }

    // Whether a file or folder is the name or ends with it after a "/".
    bool holds(const std::string& strName) const {
        for (const std::string& strEntry : m_setEntries) {
            for (const std::string& strWanted : {strName, strName + "/"}) {
                if (strEntry == strWanted) return true;
                if (strEntry.size() > strWanted.size() &&
                    strEntry.compare(strEntry.size() - strWanted.size(), strWanted.size(), strWanted) == 0 &&
                    strEntry[strEntry.size() - strWanted.size() - 1] == '/') {
                    return true;
                }
            }
        }
        return false;
    }

private:
    fs::path m_root;
    std::set<std::string> m_setEntries;
    std::set<std::string> m_setFolderNames;
};

std::vector<std::string> Split(const std::string& str, char cSep) {
    std::vector<std::string> vecParts;
    std::string strPart;
    std::istringstream in(str);
    while (std::getline(in, strPart, cSep)) vecParts.push_back(strPart);
    return vecParts;
}

// A part such as "NAME" or "NAME.txt": capitals, digits and "_" before its extension.
bool IsPlaceholder(const std::string& strPart) {
    const std::string strStem = strPart.substr(0, strPart.find('.'));
    bool bCapital = false;
    for (const char c : strStem) {
        if (!isupper(static_cast<unsigned char>(c)) && !isdigit(static_cast<unsigned char>(c)) && c != '_')
            return false;
        bCapital = bCapital || isupper(static_cast<unsigned char>(c));
    }
    return bCapital;
}

bool HasTreeExtension(const std::string& strPart) {
    const size_t uDot = strPart.rfind('.');
    if (uDot == std::string::npos || uDot == 0) return false;
    const std::string strExtension = strPart.substr(uDot + 1);
    for (const char* pszExtension : kExtensions) {
        if (strExtension == pszExtension) return true;
    }
    return false;
}

// The names between backticks, each within one line.
std::vector<std::string> QuotedNames(const std::string& strText) {
    std::vector<std::string> vecNames;
    std::istringstream in(strText);
    for (std::string strLine; std::getline(in, strLine);) {
        const std::vector<std::string> vecPieces = Split(strLine, '`');
        for (size_t u = 1; u + 1 < vecPieces.size() || (u + 1 == vecPieces.size() && strLine.back() == '`'); u += 2) {
            if (!vecPieces[u].empty()) vecNames.push_back(vecPieces[u]);
        }
    }
    return vecNames;
}

// The program a line of CMake registers with rz_add_test_exe, rz_add_bench or
// rz_add_fuzzer, or "".
std::string ProgramRegistered(const std::string& strLine) {
    const size_t uStart = strLine.find_first_not_of(" \t");
    if (uStart == std::string::npos) return "";
    for (const char* pszCall : {"rz_add_test_exe(", "rz_add_bench(", "rz_add_fuzzer("}) {
        if (strLine.compare(uStart, strlen(pszCall), pszCall) != 0) continue;
        const size_t uName = uStart + strlen(pszCall);
        size_t uEnd = uName;
        while (uEnd < strLine.size() && (isalnum(static_cast<unsigned char>(strLine[uEnd])) || strLine[uEnd] == '_')) {
            ++uEnd;
        }
        return strLine.substr(uName, uEnd - uName);
    }
    return "";
}

// The names in backticks of a README that are paths of the tree (the rules above).
std::vector<std::string> PathsNamed(const std::string& strText, const CTree& tree) {
    std::vector<std::string> vecPaths;
    for (const std::string& strName : QuotedNames(strText)) {
        const bool bPathChars = std::all_of(strName.begin(), strName.end(), [](char c) {
            return isalnum(static_cast<unsigned char>(c)) || strchr("_.+/-", c) != nullptr;
        });
        if (!bPathChars || strName.rfind("build/", 0) == 0) continue;
        const bool bFolder = strName.back() == '/';
        const std::vector<std::string> vecParts = Split(bFolder ? strName.substr(0, strName.size() - 1) : strName, '/');
        if (vecParts.empty() || vecParts.front().empty()) continue;
        bool bPlaceholder = false;
        for (const std::string& strPart : vecParts) bPlaceholder = bPlaceholder || IsPlaceholder(strPart);
        if (bPlaceholder) continue;
        if (bFolder || HasTreeExtension(vecParts.back()) || (vecParts.size() > 1 && tree.isFolderName(vecParts[0]))) {
            vecPaths.push_back(strName);
        }
    }
    return vecPaths;
}

bool HoldsSources(const fs::path& folder) {
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        const std::string strExtension = entry.path().extension().string();
        if (strExtension == ".cpp" || strExtension == ".h" || strExtension == ".lua") return true;
    }
    return false;
}

class ReadmesTest : public ::testing::Test {
protected:
    ReadmesTest() : m_tree(SourceRoot()) {}

    std::string topReadme() const { return ReadFile(m_tree.root() / "README.md"); }

    CTree m_tree;
};

}  // namespace

// The test reads the tree it was built from.
TEST_F(ReadmesTest, FindsTheSourceTree) {
    ASSERT_TRUE(fs::is_regular_file(m_tree.root() / "CMakeLists.txt")) << m_tree.root();
    EXPECT_TRUE(m_tree.holds("tests/test_Readmes.cpp")) << m_tree.root();
    EXPECT_TRUE(m_tree.holds("CCNode.h"));
    EXPECT_TRUE(m_tree.holds("gui/"));
    EXPECT_FALSE(m_tree.holds("Node.h"));  // only the end of a name after a "/"
}

// Which names are taken for paths, and which are not.
TEST_F(ReadmesTest, TakesNamesForPathsByTheirForm) {
    const std::string strText =
        "`framework/` `CCNode.h` `gui/CCScrollView` `.ci/run` `rozodaru` `--window` `tolua.cast` `e2d::extension` "
        "`db/NAME.txt` `build/ci/app/rozodaru` `tests/<layer>/` `Alloc_CVxMemery/0` `README.md` `1.5`";
    const std::vector<std::string> vecExpected = {"framework/", "CCNode.h", "gui/CCScrollView", ".ci/run"};
    EXPECT_EQ(vecExpected, PathsNamed(strText, m_tree));
}

// Every path a README names is in the tree.
TEST_F(ReadmesTest, NameOnlyWhatExists) {
    int nReadmes = 0;
    for (const std::string& strEntry : m_tree.entries()) {
        if (fs::path(strEntry).filename() != "README.md") continue;
        ++nReadmes;
        for (const std::string& strName : PathsNamed(ReadFile(m_tree.root() / strEntry), m_tree)) {
            EXPECT_TRUE(m_tree.holds(strName)) << strEntry << " names `" << strName << "`, which is not in the tree";
        }
    }
    EXPECT_GE(nReadmes, 8);
}

// A top-level folder split into areas has its README, which names each area.
TEST_F(ReadmesTest, EveryFolderOfAreasHasItsReadme) {
    int nFolders = 0;
    for (const auto& top : fs::directory_iterator(m_tree.root())) {
        const std::string strTop = top.path().filename().string();
        if (!top.is_directory() || strTop[0] == '.' || IsOutsideTheTree(strTop)) continue;
        if (strTop == "tests" || strTop == "bench" || strTop == "fuzz") continue;
        std::vector<std::string> vecAreas;
        for (const auto& area : fs::directory_iterator(top.path())) {
            if (area.is_directory() && HoldsSources(area.path())) vecAreas.push_back(area.path().filename().string());
        }
        if (vecAreas.empty()) continue;
        ++nFolders;
        const fs::path readme = top.path() / "README.md";
        ASSERT_TRUE(fs::is_regular_file(readme)) << strTop << "/ is split into areas and has no README.md";
        const std::string strText = ReadFile(readme);
        for (const std::string& strArea : vecAreas) {
            EXPECT_NE(std::string::npos, strText.find("`" + strArea + "/`"))
                << strTop << "/README.md does not name its area `" << strArea << "/`";
        }
    }
    EXPECT_GE(nFolders, 7);
}

// The top README's layout names every top-level folder, and its sections every test
// executable, benchmark and fuzz target the build registers.
TEST_F(ReadmesTest, TopReadmeNamesEveryFolderAndProgram) {
    const std::string strText = topReadme();
    for (const auto& top : fs::directory_iterator(m_tree.root())) {
        const std::string strTop = top.path().filename().string();
        if (!top.is_directory() || strTop[0] == '.' || IsOutsideTheTree(strTop)) continue;
        EXPECT_NE(std::string::npos, strText.find("`" + strTop + "/")) << "README.md does not name " << strTop << "/";
    }
    int nPrograms = 0;
    for (const std::string& strEntry : m_tree.entries()) {
        const fs::path path(strEntry);
        if (path.filename() != "CMakeLists.txt" && path.extension() != ".cmake") continue;
        std::istringstream in(ReadFile(m_tree.root() / path));
        for (std::string strLine; std::getline(in, strLine);) {
            const std::string strName = ProgramRegistered(strLine);
            if (strName.empty()) continue;
            ++nPrograms;
            EXPECT_TRUE(strText.find("`" + strName + "`") != std::string::npos ||
                        strText.find("`" + strName + " ") != std::string::npos)
                << "README.md does not name " << strName << " (" << strEntry << ")";
        }
    }
    EXPECT_GE(nPrograms, 100);
}
