// CCNodeLoader: makes the node of one class for a scene-file record and reads the
// record's property block. This is the part the reader calls; the property handlers
// are built on parsePropertyValue.
#pragma once

#include <string>

#include "base/CCDictionary.h"
#include "base/CCObject.h"

namespace e2d {
class CCNode;
namespace extension {

class CCBReader;

class CCNodeLoader : public CCObject {
public:
    CCNodeLoader();
    ~CCNodeLoader() override;

    // Creates the node of the loader's class (autoreleased).
    virtual CCNode* loadCCNode(CCNode* pParent, CCBReader* pCCBReader);
    // Reads the record's property block at the reader's cursor and applies it.
    virtual void parseProperties(CCNode* pNode, CCNode* pParent, CCBReader* pCCBReader);
    // The custom properties (name to CCBValue) of the last parseProperties.
    virtual CCDictionary* getCustomProperties();

protected:
    virtual CCNode* createCCNode(CCNode* pParent, CCBReader* pCCBReader);
    // Reads one property value of the given type. Answers false for a type this
    // loader cannot read: the stream cannot go on and the reading ends.
    virtual bool parsePropertyValue(CCNode* pNode, CCNode* pParent, CCBReader* pCCBReader, int type,
                                    const std::string& name, bool bApply);

    CCDictionary* m_pCustomProperties;
};

}  // namespace extension
}  // namespace e2d
