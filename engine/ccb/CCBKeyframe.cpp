#include "ccb/CCBKeyframe.h"

namespace e2d {
namespace extension {

CCBKeyframe::~CCBKeyframe() {
    if (m_pValue) m_pValue->release();
}

void CCBKeyframe::setValue(CCObject* pValue) {
    if (pValue) pValue->retain();
    if (m_pValue) m_pValue->release();
    m_pValue = pValue;
}

}  // namespace extension
}  // namespace e2d
