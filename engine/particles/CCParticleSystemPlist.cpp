// CCParticleSystem's property-list reader: the emitter parameters of a
// designer's particle file and its image, by file name or embedded (base64 of a
// gzip or zlib stream of an image file).
#include <cstdlib>
#include <string>

#include "base/CCDictionary.h"
#include "base/CCString.h"
#include "particles/CCParticleSystem.h"
#include "platform/CCCommon.h"
#include "support/CCFileUtils.h"
#include "support/CCImage.h"
#include "support/ZipUtils.h"
#include "support/base64.h"
#include "textures/CCTextureCache.h"

namespace e2d {

namespace {

// Reads keys of the dictionary; a missing key reads as the empty string.
class ParticleKeys {
public:
    explicit ParticleKeys(CCDictionary* dictionary) : m_pDict(dictionary) {}
    // Every reader below dereferences this result directly, so it relies on a missing key coming
    // back as an empty string rather than as null.
    const CCString* value(const char* key) const { return m_pDict->valueForKey(key); }
    int integer(const char* key) const { return value(key)->intValue(); }
    float number(const char* key) const { return value(key)->floatValue(); }
    bool flag(const char* key) const { return value(key)->boolValue(); }
    // Copies the text out, so the returned string no longer depends on the dictionary's own
    // string.
    std::string text(const char* key) const { return value(key)->getCString(); }
    // Builds the four key names by appending the channel names to the prefix: "startColor" reads
    // startColorRed, startColorGreen, startColorBlue and startColorAlpha, in that order, into r,
    // g, b and a.
    ccColor4F colour(const char* prefix) const {
        const std::string p(prefix);
        return ccc4f(number((p + "Red").c_str()), number((p + "Green").c_str()), number((p + "Blue").c_str()),
                     number((p + "Alpha").c_str()));
    }

private:
    CCDictionary* m_pDict;
};

// The directory part of path, up to and including its last '/'; empty without one.
std::string directoryOf(const std::string& path) {
    // Example: "fx/fire.plist" has its last slash at 2 and gives "fx/"; "fire.plist" gives an
    // empty string.
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// The image name resolved against the directory of the particle file.
std::string textureNameIn(const std::string& name, const std::string& dirname) {
    // Three cases, with dirname "fx/": "spark.png" has no slash and becomes "fx/spark.png";
    // "art/spark.png" has a directory other than dirname, so only its file part is kept under
    // dirname, giving "fx/spark.png"; "fx/spark.png" is already under dirname and stays as it is.
    // With an empty dirname, "art/spark.png" falls into the second case and becomes "spark.png".
    const size_t slash = name.rfind('/');
    if (slash == std::string::npos) return dirname + name;
    if (name.substr(0, slash + 1) != dirname) return dirname + name.substr(slash + 1);
    return name;
}

// Decodes base64 of a gzip or zlib stream of an image file; null (logged) on failure.
CCImage* decodeEmbeddedImage(const std::string& data, const char* plist) {
    // Each stage frees its input buffer before the next stage runs, so every return path leaves no
    // buffer behind.
    unsigned char* pDecoded = nullptr;
    const int nDecoded =
        base64Decode(reinterpret_cast<const unsigned char*>(data.data()), static_cast<unsigned int>(data.size()), &pDecoded);
    // Both the length and the pointer are checked; std::free on a null pointer does nothing, so
    // the free is harmless when nothing was decoded.
    if (nDecoded <= 0 || pDecoded == nullptr) {
        std::free(pDecoded);
        CCLog("CCParticleSystem: [%s] textureImageData is not base64", plist);
        return nullptr;
    }
    unsigned char* pInflated = nullptr;
    const int nInflated = ZipUtils::ccInflateMemory(pDecoded, static_cast<unsigned int>(nDecoded), &pInflated);
    // The base64 output is no longer needed once it has been inflated.
    std::free(pDecoded);
    if (nInflated <= 0 || pInflated == nullptr) {
        std::free(pInflated);
        CCLog("CCParticleSystem: [%s] textureImageData does not inflate", plist);
        return nullptr;
    }
    CCImage* pImage = new CCImage();
    // kFmtUnKnown is passed because the embedded bytes carry no declared format.
    const bool bDecoded = pImage->initWithImageData(pInflated, nInflated, CCImage::kFmtUnKnown);
    std::free(pInflated);
    if (!bDecoded) {
        CCLog("CCParticleSystem: [%s] textureImageData is not an image", plist);
        // Drops the only reference, the one taken by new.
        pImage->release();
        return nullptr;
    }
    // The caller receives the reference made by new and must release it, as
    // loadTextureFromDictionary does after handing the image to the cache.
    return pImage;
}

}  // namespace

bool CCParticleSystem::initWithFile(const char* plistFile) {
    if (plistFile == nullptr) return false;
    // The full path is stored before the read, so the log messages and the cache key of an
    // embedded image without a name both use it.
    m_sPlistFile = CCFileUtils::sharedFileUtils()->fullPathForFilename(plistFile);
    CCDictionary* pDict = CCDictionary::createWithContentsOfFileThreadSafe(m_sPlistFile.c_str());
    if (pDict == nullptr) {
        CCLog("CCParticleSystem: [%s] cannot be read", plistFile);
        return false;
    }
    // The directory comes from the name as the caller passed it, not from the full path, so
    // texture names resolve relative to that name.
    const bool bRet = initWithDictionary(pDict, directoryOf(plistFile).c_str());
    // The dictionary is released once initWithDictionary has copied its values out, whatever the
    // result.
    pDict->release();
    return bRet;
}

// With an empty dirname, a texture name that contains a slash loses its directory part in
// textureNameIn.
bool CCParticleSystem::initWithDictionary(CCDictionary* dictionary) { return initWithDictionary(dictionary, ""); }

bool CCParticleSystem::initWithDictionary(CCDictionary* dictionary, const char* dirname) {
    if (dictionary == nullptr) return false;
    const ParticleKeys keys(dictionary);
    // A negative count is rejected before the unsigned cast, which would otherwise turn -1 into a
    // huge count.
    const int nMax = keys.integer("maxParticles");
    if (nMax < 0) {
        CCLog("CCParticleSystem: maxParticles %d is negative", nMax);
        return false;
    }
    // This must come first: it allocates the records and resets the emitter's defaults, and every
    // value read below overwrites those defaults.
    if (!initWithTotalParticles(static_cast<unsigned int>(nMax))) return false;

    m_fAngle = keys.number("angle");
    m_fAngleVar = keys.number("angleVariance");
    m_fDuration = keys.number("duration");
    // The GL blend factors are stored as the integers the file holds.
    m_tBlendFunc.src = static_cast<GLenum>(keys.integer("blendFuncSource"));
    m_tBlendFunc.dst = static_cast<GLenum>(keys.integer("blendFuncDestination"));
    m_tStartColor = keys.colour("startColor");
    m_tStartColorVar = keys.colour("startColorVariance");
    m_tEndColor = keys.colour("finishColor");
    m_tEndColorVar = keys.colour("finishColorVariance");
    m_fStartSize = keys.number("startParticleSize");
    m_fStartSizeVar = keys.number("startParticleSizeVariance");
    m_fEndSize = keys.number("finishParticleSize");
    m_fEndSizeVar = keys.number("finishParticleSizeVariance");
    const float x = keys.number("sourcePositionx");
    const float y = keys.number("sourcePositiony");
    // The source position becomes the node's position; m_tSourcePosition is not set here.
    setPosition(CCPoint(x, y));
    m_tPosVar.x = keys.number("sourcePositionVariancex");
    m_tPosVar.y = keys.number("sourcePositionVariancey");
    m_fStartSpin = keys.number("rotationStart");
    m_fStartSpinVar = keys.number("rotationStartVariance");
    m_fEndSpin = keys.number("rotationEnd");
    m_fEndSpinVar = keys.number("rotationEndVariance");
    // The emitter type selects which of modeA and modeB is filled from the file; the other keeps
    // the defaults set by initWithTotalParticles.
    m_nEmitterMode = keys.integer("emitterType");

    if (m_nEmitterMode == kCCParticleModeGravity) {
        modeA.gravity.x = keys.number("gravityx");
        modeA.gravity.y = keys.number("gravityy");
        modeA.speed = keys.number("speed");
        modeA.speedVar = keys.number("speedVariance");
        modeA.radialAccel = keys.number("radialAcceleration");
        modeA.radialAccelVar = keys.number("radialAccelVariance");
        modeA.tangentialAccel = keys.number("tangentialAcceleration");
        modeA.tangentialAccelVar = keys.number("tangentialAccelVariance");
        modeA.rotationIsDir = keys.flag("rotationIsDir");
    } else if (m_nEmitterMode == kCCParticleModeRadius) {
        // The maximum radius is the start and the minimum the end, so particles move from the
        // larger radius towards the smaller.
        modeB.startRadius = keys.number("maxRadius");
        modeB.startRadiusVar = keys.number("maxRadiusVariance");
        modeB.endRadius = keys.number("minRadius");
        // No key is read for the end radius variance; it is always zero for a loaded file.
        modeB.endRadiusVar = 0;
        modeB.rotatePerSecond = keys.number("rotatePerSecond");
        modeB.rotatePerSecondVar = keys.number("rotatePerSecondVariance");
    } else {
        // Any other type fails the initialisation, although the particle records have already been
        // allocated.
        CCLog("CCParticleSystem: [%s] emitterType %d is neither 0 nor 1", m_sPlistFile.c_str(), m_nEmitterMode);
        return false;
    }

    m_fLife = keys.number("particleLifespan");
    m_fLifeVar = keys.number("particleLifespanVariance");
    // The rate is chosen so that particles are born as fast as they die at full count: 200
    // particles with a 2 s life give 100 per second.
    m_fEmissionRate = static_cast<float>(m_uTotalParticles) / m_fLife;

    if (m_pBatchNode != nullptr) return true;  // a batched system takes the batch node's texture
    // A null dirname is treated as an empty one.
    return loadTextureFromDictionary(dictionary, dirname ? dirname : "");
}

bool CCParticleSystem::loadTextureFromDictionary(CCDictionary* dictionary, const std::string& dirname) {
    const ParticleKeys keys(dictionary);
    // Reset on each load, so a texture set here starts without opacity-modified colours.
    m_bOpacityModifyRGB = false;
    std::string name = keys.text("textureFileName");
    // An empty name stays empty rather than becoming the bare directory.
    if (!name.empty()) name = textureNameIn(name, dirname);
    const std::string data = keys.text("textureImageData");
    CCTextureCache* pCache = CCTextureCache::sharedTextureCache();
    CCFileUtils* pFiles = CCFileUtils::sharedFileUtils();

    // The named file is used when it is cached or shipped, and also when there is
    // nothing embedded (the cache then answers with its placeholder). A missing
    // file with an embedded image uses the embedded image.
    if (!name.empty()) {
        // The file counts as known when the cache already holds the resolved name or a file exists
        // at that name's full path.
        const bool bKnown = pCache->textureForKey(name.c_str()) != nullptr ||
                            pFiles->isFileExist(pFiles->fullPathForFilename(name.c_str()));
        if (bKnown || data.empty()) {
            // The popup-notify setting is switched off only around addImage and restored
            // afterwards, whatever addImage returns.
            const bool bNotify = pFiles->isPopupNotify();
            pFiles->setPopupNotify(false);
            CCTexture2D* pTexture = pCache->addImage(name.c_str());
            pFiles->setPopupNotify(bNotify);
            // A null texture falls through to the embedded data, if there is any.
            if (pTexture != nullptr) {
                setTexture(pTexture);
                return true;
            }
        }
    }
    // Neither a usable named texture nor embedded data: initialisation succeeds with no texture
    // set.
    if (data.empty()) return true;

    // Embedded images of files without a name are kept apart per particle file.
    const std::string key = !name.empty() ? name : m_sPlistFile + "#textureImageData";
    // A texture cached under the key is reused, so the embedded data is decoded only the first
    // time.
    if (CCTexture2D* pCached = pCache->textureForKey(key.c_str())) {
        setTexture(pCached);
        return true;
    }
    CCImage* pImage = decodeEmbeddedImage(data, m_sPlistFile.c_str());
    if (pImage == nullptr) return false;
    // Stored under the key, so the next system with the same name or particle file finds it in the
    // lookup above.
    CCTexture2D* pTexture = pCache->addUIImage(pImage, key.c_str());
    // The reference returned by decodeEmbeddedImage is dropped whether or not the cache made a
    // texture.
    pImage->release();
    if (pTexture == nullptr) return false;
    setTexture(pTexture);
    return true;
}

}  // namespace e2d
