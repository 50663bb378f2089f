// The table behind getLuaRecordSize (see RecordSizes.h).
#include "core/RecordSizes.h"

#include <cstring>

#include "actions/CCActionMove.h"
#include "base/CCAffineTransform.h"
#include "base/ccTypes.h"
#include "core/AnimationFrameData.h"
#include "sprites/CCProtocols.h"
#include "textures/CCTexture2D.h"
#include "textures/ccQuadTypes.h"
#include "kmmath/kmMat4.h"

using namespace e2d;

namespace {

// One table row, pairing a type's name as scripts write it with that type's size in bytes.
struct RecordSize {
    const char* pszType;
    size_t uSize;
};

// The #T stringizes the type as written, so RZ_RECORD(CCPoint) gives {"CCPoint", sizeof(CCPoint)};
// only that exact spelling matches later, and "const CCPoint" or "e2d::CCPoint" finds nothing.
#define RZ_RECORD(T) {#T, sizeof(T)}

// Every bound record of plain data (numbers only: no pointer a cast could forge).
const RecordSize s_records[] = {
    RZ_RECORD(CCAffineTransform),  RZ_RECORD(CCPoint),           RZ_RECORD(CCRect),
    RZ_RECORD(CCSize),             RZ_RECORD(ccAnimationFrameData), RZ_RECORD(ccBezierConfig),
    RZ_RECORD(ccBlendFunc),        RZ_RECORD(ccColor3B),         RZ_RECORD(ccColor4B),
    RZ_RECORD(ccColor4F),          RZ_RECORD(ccPointSprite),     RZ_RECORD(ccQuad2),
    RZ_RECORD(ccQuad3),            RZ_RECORD(ccT2F_Quad),        RZ_RECORD(ccTex2F),
    RZ_RECORD(ccTexParams),        RZ_RECORD(ccV2F_C4B_T2F),     RZ_RECORD(ccV2F_C4B_T2F_Quad),
    RZ_RECORD(ccV2F_C4F_T2F),      RZ_RECORD(ccV2F_C4F_T2F_Quad), RZ_RECORD(ccV3F_C4B_T2F),
    RZ_RECORD(ccV3F_C4B_T2F_Quad), RZ_RECORD(ccVertex2F),        RZ_RECORD(ccVertex3F),
    RZ_RECORD(kmMat4),
};

#undef RZ_RECORD

}  // namespace

// A linear strcmp scan over the 25 rows; the names are all distinct, so row order never changes
// the answer. A null name returns 0 before strcmp, which must not be given null.
size_t getLuaRecordSize(const char* pszType) {
    if (pszType == nullptr) return 0;
    for (const RecordSize& record : s_records)
        if (std::strcmp(record.pszType, pszType) == 0) return record.uSize;
    return 0;
}
