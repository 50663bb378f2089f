#include "ccb/CCNodeLoader.h"

#include "ccb/CCBReader.h"
#include "nodes/CCNode.h"

namespace e2d {
namespace extension {

CCNodeLoader::CCNodeLoader() : m_pCustomProperties(new CCDictionary()) {}

CCNodeLoader::~CCNodeLoader() { m_pCustomProperties->release(); }

CCNode* CCNodeLoader::loadCCNode(CCNode* pParent, CCBReader* pCCBReader) { return createCCNode(pParent, pCCBReader); }

CCNode* CCNodeLoader::createCCNode(CCNode* /*pParent*/, CCBReader* /*pCCBReader*/) { return CCNode::create(); }

CCDictionary* CCNodeLoader::getCustomProperties() { return m_pCustomProperties; }

void CCNodeLoader::parseProperties(CCNode* pNode, CCNode* pParent, CCBReader* pCCBReader) {
    m_pCustomProperties->removeAllObjects();
    const unsigned regular = unsigned(pCCBReader->readInt(false));
    const unsigned extra = unsigned(pCCBReader->readInt(false));
    const unsigned long long total = (unsigned long long)regular + extra;
    for (unsigned long long i = 0; i < total && !pCCBReader->hasFailed(); ++i) {
        const int type = pCCBReader->readInt(false);
        const std::string name = pCCBReader->readCachedString();
        const int platform = pCCBReader->readByte();
        if (pCCBReader->hasFailed()) return;
        const bool bApply = platform == 0 || platform == 1;
        if (!parsePropertyValue(pNode, pParent, pCCBReader, type, name, bApply)) {
            pCCBReader->fail("unknown property type %d of property %s", type, name.c_str());
            return;
        }
    }
}

bool CCNodeLoader::parsePropertyValue(CCNode*, CCNode*, CCBReader*, int, const std::string&, bool) { return false; }

}  // namespace extension
}  // namespace e2d
