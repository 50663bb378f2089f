// The framework's engine delegate: engine file reads through the resource packages,
// and the scripts' queries on resources, the sprite map and sprite-sheet textures.
#include "engine/CEngineDelegate.h"

#include "engine/CSpriteCreateImpl.h"

#include "KFDBSystem.h"
#include "VxPackages.h"
#include "base/CCDictionary.h"
#include "base/CCString.h"
#include "platform/CCCommon.h"

// ===== CFileUtilsImpl =====

const char* CFileUtilsImpl::fullPathForFilename(const char* pszFileName) { return pszFileName ? pszFileName : ""; }

// Any nonzero answer from the package lookup over every location counts as existing;
// CEngineDelegate::isFileExist runs the same test, so the engine and the sprite delegate agree on
// what a resource file is.
bool CFileUtilsImpl::isFileExist(const char* pszFilePath) { return VxPackagesExists(pszFilePath, VX_WHERE_ALL) != 0; }

// The mode is ignored because resources are always read as raw bytes; a resource of size zero is
// treated like a missing one (null, size 0, logged).
unsigned char* CFileUtilsImpl::getFileData(const char* pszFileName, const char* pszMode, unsigned long* pSize) {
    (void)pszMode;
    unsigned long uDummy = 0;
    // The size refers either to the caller's variable or to a local dummy, so every path can write
    // it without a null check; it starts at 0 and only the success path overwrites it.
    unsigned long& uSize = pSize ? *pSize : uDummy;
    uSize = 0;
    CVxFileHandle* pHandle = nullptr;
    if (VxPackagesOpen(pszFileName, &pHandle) == VXR_OK) {
        int nSize = VxPackagesSize(pHandle);
        if (nSize > 0) {
            // The buffer comes from new[], so the caller must free it with delete[].
            unsigned char* pData = new unsigned char[nSize];
            // A short read counts as failure: the buffer is freed and the handle closed below, so
            // a caller never receives part of a file.
            if (VxPackagesRead(pData, 1, (unsigned)nSize, pHandle) == nSize) {
                VxPackagesClose(pHandle);
                uSize = (unsigned long)nSize;
                return pData;
            }
            delete[] pData;
        }
        // Reached when the size was not positive or the read came up short; the handle opened
        // above is closed on both paths.
        VxPackagesClose(pHandle);
    }
    // One log line covers all three failures: open failed, empty resource, or short read.
    e2d::CCLogHookReport("Failed to load file '%s'.", pszFileName ? pszFileName : "");
    return nullptr;
}

// ===== CEngineDelegate =====

CFileUtilsImpl& CEngineDelegate::FileUtilsDelegate() {
    // This is a function-local static, so the pointer the constructor gives the engine stays valid
    // after this object is destroyed.
    static CFileUtilsImpl s_oFileUtils;
    return s_oFileUtils;
}

CEngineDelegate::CEngineDelegate() {
    // Only the sprite delegate is removed in the destructor, so engine file reads keep going
    // through the packages.
    e2d::CCFileUtils::sharedFileUtils()->setDelegate(&FileUtilsDelegate());
    e2d::CCSprite::setSpriteCreateDelegate(&CSpriteCreateImpl::Instance());
}

CEngineDelegate::~CEngineDelegate() { e2d::CCSprite::setSpriteCreateDelegate(nullptr); }

bool CEngineDelegate::isFileExist(const char* pszName) { return VxPackagesExists(pszName, VX_WHERE_ALL) != 0; }

StringT<char> CEngineDelegate::getSpriteMap(const char* pszName) {
    // A record whose plist has no text is treated like a missing record.
    const FDB_SPRITE_MAP* pRecord = _KFDBGetRecordByIdx<FDB_SPRITE_MAP>("FDB_SPRITE_MAP", 1, pszName);
    if (pRecord == nullptr || pRecord->plist.c_str() == nullptr) return StringT<char>::Null;
    return StringT<char>(pRecord->plist.c_str());
}

StringT<char> CEngineDelegate::getTexturePath(const char* pszPlist) {
    e2d::CCFileUtils* pUtils = e2d::CCFileUtils::sharedFileUtils();
    // With this program's delegate installed, the full path is the name unchanged.
    std::string strFull = pUtils->fullPathForFilename(pszPlist ? pszPlist : "");
    e2d::CCDictionary* pDict = e2d::CCDictionary::createWithContentsOfFileThreadSafe(strFull.c_str());
    if (pDict == nullptr) {
        e2d::CCLogHookReport("Couldn't make dictionay for file %s", strFull.c_str());
        return StringT<char>();
    }
    // The dictionary is handed to the autorelease pool; the texture name is copied into strTexture
    // before the pool frees it.
    pDict->autorelease();
    StringT<char> strTexture;
    // The dynamic_casts reject a metadata entry or textureFileName of another type; either case
    // leaves the result empty.
    if (e2d::CCDictionary* pMeta = dynamic_cast<e2d::CCDictionary*>(pDict->objectForKey("metadata"))) {
        if (e2d::CCString* pName = dynamic_cast<e2d::CCString*>(pMeta->objectForKey("textureFileName"))) {
            strTexture = pName->getCString();
        }
    }
    if (strTexture.empty()) return strTexture;
    return StringT<char>(pUtils->fullPathFromRelativeFile(strTexture.c_str(), strFull.c_str()));
}
