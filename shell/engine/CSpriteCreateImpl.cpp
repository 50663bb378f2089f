// The sprite-create delegate: resource files are left to the engine; names in the
// sprite map come from the sheet the map names, loaded once into the frame cache.
#include "engine/CSpriteCreateImpl.h"

#include "engine/CEngineDelegate.h"
#include "sprites/CCSpriteFrameCache.h"

CSpriteCreateImpl& CSpriteCreateImpl::Instance() {
    static CSpriteCreateImpl s_oInstance;
    return s_oInstance;
}

e2d::CCSprite* CSpriteCreateImpl::createSprite(const char* pszFileName) {
    if (pszFileName == nullptr || CEngineDelegate::isFileExist(pszFileName)) return nullptr;
    const StringT<char> strSheet = CEngineDelegate::getSpriteMap(pszFileName);
    if (strSheet.empty()) return nullptr;
    e2d::CCSpriteFrameCache* pCache = e2d::CCSpriteFrameCache::sharedSpriteFrameCache();
    if (pCache->spriteFrameByName(pszFileName) == nullptr) pCache->addSpriteFramesWithFile(strSheet.c_str());
    return e2d::CCSprite::createWithSpriteFrameName(pszFileName);
}
