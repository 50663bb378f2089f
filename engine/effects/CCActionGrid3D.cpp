// The mesh effects: every step computes its points from the grid's rest shape.
#include "effects/CCActionGrid3D.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "actions/ccActionCopy.h"
#include "base/ccAutoreleased.h"

namespace e2d {

namespace {

// Pi as a float, used for the wave phases, the flip angle and the page-turn angle.
constexpr float kPi = 3.1415927f;

// Calls fn(i, j, v) with the rest vertex v of every grid point i in [i0, i1),
// j in [j0, j1), column outer, and stores v afterwards.
template <class Fn>
void forPoints(CCGrid3D* pGrid, float i0, float i1, float j0, float j1, Fn fn) {
    if (!pGrid) return;
    // The counters are floats because they are used directly as grid coordinates. Each point
    // starts from its rest vertex, so no effect builds on the shape left by its previous step.
    for (float i = i0; i < i1; ++i) {
        for (float j = j0; j < j1; ++j) {
            const CCPoint pos(i, j);
            ccVertex3F v = pGrid->originalVertex(pos);
            fn(i, j, v);
            // Every visited point is written back, even when fn left it unchanged.
            pGrid->setVertex(pos, v);
        }
    }
}

// Calls fn for every grid point, borders included.
template <class Fn>
void forAllPoints(CCGrid3D* pGrid, const CCSize& size, Fn fn) {
    // The upper bounds are exclusive, so a 10 × 10 grid visits 11 × 11 = 121 points.
    forPoints(pGrid, 0, size.width + 1, 0, size.height + 1, fn);
}

// The phase of a wave effect at t.
float phase(float t, unsigned int waves) { return t * kPi * float(waves) * 2; }

// A random offset within ±range; twice the range is taken in 64 bits, as a
// script may pass any int.
float randomOffset(int range) {
    // The only caller here passes a range of at least 1, so span is at least 2. rand() is
    // non-negative, so range 3 gives span 6 and whole-number offsets from -3 to 2.
    const long long span = static_cast<long long>(range) * 2;
    return float(static_cast<long long>(std::rand()) % span - range);
}

// Turns a 1 × 1 grid over along one axis (0: x, 1: y) at t.
void flip(CCGrid3D* pGrid, float t, int axis) {
    // Without a mesh, nothing is written.
    if (!pGrid) return;
    // As t goes from 0 to 1 the angle goes from 0 to pi, so mz peaks at 1 at t 0.5 and m falls
    // from 1 to 0.
    const float angle = kPi * t;
    const float mz = sinf(angle);
    const float m = cosf(angle * 0.5f);
    // coord returns the vertex's x or y by reference, so one body serves both axes.
    auto coord = [axis](ccVertex3F& v) -> float& { return axis == 0 ? v.x : v.y; };
    // The rest coordinates of the far corner (1,1) and the near corner (0,0) decide which way the
    // grid turns.
    ccVertex3F far = pGrid->originalVertex(CCPoint(1, 1)), near = pGrid->originalVertex(CCPoint(0, 0));
    const float c0 = coord(far), c1 = coord(near);
    // The two points that move to the near edge, and the two of the far edge.
    CCPoint lead[2], trail[2];
    float c;
    // normal holds when the far corner's coordinate is the larger one; otherwise the lead and
    // trail corners swap sides.
    const bool normal = c0 > c1;
    if (axis == 0) {
        lead[0] = normal ? CCPoint(0, 0) : CCPoint(1, 0);
        lead[1] = normal ? CCPoint(0, 1) : CCPoint(1, 1);
        trail[0] = normal ? CCPoint(1, 0) : CCPoint(0, 0);
        trail[1] = normal ? CCPoint(1, 1) : CCPoint(0, 1);
    } else {
        lead[0] = normal ? CCPoint(0, 0) : CCPoint(0, 1);
        lead[1] = normal ? CCPoint(1, 0) : CCPoint(1, 1);
        trail[0] = normal ? CCPoint(0, 1) : CCPoint(0, 0);
        trail[1] = normal ? CCPoint(1, 1) : CCPoint(1, 0);
    }
    // In both branches c is the larger of the two coordinates.
    c = normal ? c0 : c1;
    // diff grows from 0 to c. At t 1, m is 0, so the lead corners take c and the trail corners end
    // at c - c = 0, swapping the two edges.
    const float diff = c - c * m;
    // The z lift is a quarter of c scaled by mz, floored and made non-negative; c 100 at t 0.5
    // gives 25.
    const float diffZ = fabsf(floorf(mz * c * 0.25f));
    for (int k = 0; k < 2; ++k) {
        ccVertex3F v = pGrid->originalVertex(lead[k]);
        // The lead coordinate is set outright while the trail coordinate is moved by diff. The
        // lead corners rise in z and the trail corners sink.
        coord(v) = diff;
        v.z += diffZ;
        pGrid->setVertex(lead[k], v);
        v = pGrid->originalVertex(trail[k]);
        coord(v) -= diff;
        v.z -= diffZ;
        pGrid->setVertex(trail[k], v);
    }
}

}  // namespace

// ===== CCWaves3D =====

CCWaves3D* CCWaves3D::create(float duration, const CCSize& gridSize, unsigned int waves, float amplitude) {
    CCWaves3D* pRet = new CCWaves3D();
    return ccAutoreleasedOrNull(pRet, pRet->initWithDuration(duration, gridSize, waves, amplitude));
}

bool CCWaves3D::initWithDuration(float duration, const CCSize& gridSize, unsigned int waves, float amplitude) {
    // A refused grid size returns false before any wave field is set.
    if (!CCGridAction::initWithDuration(duration, gridSize)) return false;
    m_nWaves = waves;
    m_fAmplitude = amplitude;
    // The rate starts at 1, so an effect with no wrapper plays at full amplitude.
    m_fAmplitudeRate = 1.0f;
    return true;
}

void CCWaves3D::update(float time) {
    // phase gives t · 2π · waves, so 2 waves at t 0.25 give π. The amplitude is scaled by whatever
    // rate an amplitude wrapper has set.
    const float ph = phase(time, m_nWaves), amp = scaledAmplitude();
    // Each z rises by a sine of x + y, so the crests run diagonally while x and y stay at rest.
    forAllPoints(targetGrid(), m_sGridSize,
                 [&](float, float, ccVertex3F& v) { v.z += sinf((v.x + v.y) * 0.01f + ph) * amp; });
}

CCObject* CCWaves3D::copyWithZone(CCZone* pZone) {
    CCActionCopy<CCWaves3D> copy(pZone);
    CCActionInterval::copyWithZone(copy.zone());
    copy->initWithDuration(m_fDuration, m_sGridSize, m_nWaves, m_fAmplitude);
    return copy.get();
}

// ===== CCFlipX3D, CCFlipY3D =====

CCFlipX3D* CCFlipX3D::create(float duration) {
    CCFlipX3D* pRet = new CCFlipX3D();
    return ccAutoreleasedOrNull(pRet, pRet->initWithDuration(duration));
}

// Flipping uses the single-cell grid, fixed at 1 × 1.
bool CCFlipX3D::initWithDuration(float duration) { return CCGridAction::initWithDuration(duration, CCSize(1, 1)); }

bool CCFlipX3D::initWithSize(const CCSize& gridSize, float duration) {
    // Any other size is refused, since flip only addresses the corners (0,0) to (1,1).
    if (gridSize.width != 1 || gridSize.height != 1) return false;
    return CCGridAction::initWithDuration(duration, gridSize);
}

void CCFlipX3D::update(float time) { flip(targetGrid(), time, 0); }

CCObject* CCFlipX3D::copyWithZone(CCZone* pZone) {
    CCActionCopy<CCFlipX3D> copy(pZone);
    CCActionInterval::copyWithZone(copy.zone());
    // initWithSize keeps the copy's grid at 1 × 1.
    copy->initWithSize(m_sGridSize, m_fDuration);
    return copy.get();
}

CCFlipY3D* CCFlipY3D::create(float duration) {
    CCFlipY3D* pRet = new CCFlipY3D();
    return ccAutoreleasedOrNull(pRet, pRet->initWithDuration(duration));
}

void CCFlipY3D::update(float time) { flip(targetGrid(), time, 1); }

CCObject* CCFlipY3D::copyWithZone(CCZone* pZone) {
    CCActionCopy<CCFlipY3D> copy(pZone);
    // Only the copy's class is chosen here; CCFlipX3D::copyWithZone supplies its duration and
    // size.
    return CCFlipX3D::copyWithZone(copy.zone());
}

// ===== CCLens3D =====

CCLens3D* CCLens3D::create(float duration, const CCSize& gridSize, const CCPoint& position, float radius) {
    CCLens3D* pRet = new CCLens3D();
    return ccAutoreleasedOrNull(pRet, pRet->initWithDuration(duration, gridSize, position, radius));
}

bool CCLens3D::initWithDuration(float duration, const CCSize& gridSize, const CCPoint& position, float radius) {
    if (!CCGridAction::initWithDuration(duration, gridSize)) return false;
    // m_position gets a value first, so setPosition's equality check compares against a defined
    // point.
    m_position = CCPoint(-1, -1);
    setPosition(position);
    m_fRadius = radius;
    m_fLensEffect = 0.7f;
    m_bConcave = false;
    // The dirty flag makes the first update shape the lens.
    m_bDirty = true;
    return true;
}

void CCLens3D::setPosition(const CCPoint& position) {
    // An unchanged position keeps the computed lens, so update does no work.
    if (position.x == m_position.x && position.y == m_position.y) return;
    m_position = position;
    m_bDirty = true;
}

void CCLens3D::update(float) {
    CCGrid3D* pGrid = targetGrid();
    // The lens is computed once per position, and later steps leave the grid as it is. Without a
    // mesh the flag stays set, so the lens is computed once a mesh exists.
    if (!m_bDirty || !pGrid) return;
    const float sign = m_bConcave ? -1.0f : 1.0f;
    forAllPoints(pGrid, m_sGridSize, [&](float, float, ccVertex3F& v) {
        const float dx = m_position.x - v.x, dy = m_position.y - v.y;
        const float d = sqrtf(dx * dx + dy * dy);
        // Points outside the radius, and the point exactly at the centre, keep their rest shape.
        if (d >= m_fRadius || d <= 0) return;
        float p = (m_fRadius - d) / m_fRadius;
        if (p == 0) p = 0.001f;
        // newRadius = p^lensEffect × radius. Radius 10 at distance 5 gives p 0.5, 0.5^0.7 ≈ 0.616,
        // newRadius ≈ 6.16 and a z lift of about 4.31.
        const float newRadius = expf(logf(p) * m_fLensEffect) * m_fRadius;
        // A concave lens pushes the points down instead of up.
        v.z += sign * newRadius * m_fLensEffect;
    });
    // The flag is cleared only after a full pass over an existing mesh.
    m_bDirty = false;
}

CCObject* CCLens3D::copyWithZone(CCZone* pZone) {
    CCActionCopy<CCLens3D> copy(pZone);
    CCActionInterval::copyWithZone(copy.zone());
    copy->initWithDuration(m_fDuration, m_sGridSize, m_position, m_fRadius);
    return copy.get();
}

// ===== CCRipple3D =====

CCRipple3D* CCRipple3D::create(float duration, const CCSize& gridSize, const CCPoint& position, float radius,
                               unsigned int waves, float amplitude) {
    CCRipple3D* pRet = new CCRipple3D();
    return ccAutoreleasedOrNull(pRet, pRet->initWithDuration(duration, gridSize, position, radius, waves, amplitude));
}

bool CCRipple3D::initWithDuration(float duration, const CCSize& gridSize, const CCPoint& position, float radius,
                                  unsigned int waves, float amplitude) {
    if (!CCGridAction::initWithDuration(duration, gridSize)) return false;
    m_position = position;
    m_fRadius = radius;
    m_nWaves = waves;
    m_fAmplitude = amplitude;
    m_fAmplitudeRate = 1.0f;
    return true;
}

void CCRipple3D::update(float time) {
    const float ph = phase(time, m_nWaves), amp = scaledAmplitude();
    forAllPoints(targetGrid(), m_sGridSize, [&](float, float, ccVertex3F& v) {
        const float dx = m_position.x - v.x, dy = m_position.y - v.y;
        const float d = sqrtf(dx * dx + dy * dy);
        // Outside the radius nothing moves; inside, the wave fades with the square of the distance
        // ratio.
        if (d >= m_fRadius) return;
        const float r = (m_fRadius - d) / m_fRadius;
        // Radius 10 at distance 5 gives r 0.5, so the wave height is a quarter of the scaled
        // amplitude.
        v.z += sinf((m_fRadius - d) * 0.1f + ph) * amp * r * r;
    });
}

CCObject* CCRipple3D::copyWithZone(CCZone* pZone) {
    CCActionCopy<CCRipple3D> copy(pZone);
    CCActionInterval::copyWithZone(copy.zone());
    copy->initWithDuration(m_fDuration, m_sGridSize, m_position, m_fRadius, m_nWaves, m_fAmplitude);
    return copy.get();
}

// ===== CCShaky3D =====

CCShaky3D* CCShaky3D::create(float duration, const CCSize& gridSize, int range, bool shakeZ) {
    CCShaky3D* pRet = new CCShaky3D();
    return ccAutoreleasedOrNull(pRet, pRet->initWithDuration(duration, gridSize, range, shakeZ));
}

bool CCShaky3D::initWithDuration(float duration, const CCSize& gridSize, int range, bool shakeZ) {
    if (!CCGridAction::initWithDuration(duration, gridSize)) return false;
    m_nRandrange = range;
    m_bShakeZ = shakeZ;
    return true;
}

void CCShaky3D::update(float) {
    // A range below 1 leaves the grid as the last step left it.
    if (m_nRandrange < 1) return;
    forAllPoints(targetGrid(), m_sGridSize, [&](float, float, ccVertex3F& v) {
        // Offsets are drawn fresh each step from the rest vertex, so the mesh jitters around its
        // rest shape instead of drifting away.
        v.x += randomOffset(m_nRandrange);
        v.y += randomOffset(m_nRandrange);
        if (m_bShakeZ) v.z += randomOffset(m_nRandrange);
    });
}

CCObject* CCShaky3D::copyWithZone(CCZone* pZone) {
    CCActionCopy<CCShaky3D> copy(pZone);
    CCActionInterval::copyWithZone(copy.zone());
    copy->initWithDuration(m_fDuration, m_sGridSize, m_nRandrange, m_bShakeZ);
    return copy.get();
}

// ===== CCLiquid =====

CCLiquid* CCLiquid::create(float duration, const CCSize& gridSize, unsigned int waves, float amplitude) {
    CCLiquid* pRet = new CCLiquid();
    return ccAutoreleasedOrNull(pRet, pRet->initWithDuration(duration, gridSize, waves, amplitude));
}

bool CCLiquid::initWithDuration(float duration, const CCSize& gridSize, unsigned int waves, float amplitude) {
    if (!CCGridAction::initWithDuration(duration, gridSize)) return false;
    m_nWaves = waves;
    m_fAmplitude = amplitude;
    m_fAmplitudeRate = 1.0f;
    return true;
}

void CCLiquid::update(float time) {
    const float ph = phase(time, m_nWaves), amp = scaledAmplitude();
    // The bounds run from 1 to width and height exclusive, so the border points stay fixed; a 4 ×
    // 4 grid moves only its 3 × 3 inner points.
    forPoints(targetGrid(), 1, m_sGridSize.width, 1, m_sGridSize.height, [&](float, float, ccVertex3F& v) {
        const ccVertex3F rest = v;
        // Each axis is displaced by a sine of its own rest coordinate.
        v.x += sinf(rest.x * 0.01f + ph) * amp;
        v.y += sinf(rest.y * 0.01f + ph) * amp;
    });
}

CCObject* CCLiquid::copyWithZone(CCZone* pZone) {
    CCActionCopy<CCLiquid> copy(pZone);
    CCActionInterval::copyWithZone(copy.zone());
    copy->initWithDuration(m_fDuration, m_sGridSize, m_nWaves, m_fAmplitude);
    return copy.get();
}

// ===== CCWaves =====

CCWaves* CCWaves::create(float duration, const CCSize& gridSize, unsigned int waves, float amplitude, bool horizontal,
                         bool vertical) {
    CCWaves* pRet = new CCWaves();
    return ccAutoreleasedOrNull(pRet,
                                pRet->initWithDuration(duration, gridSize, waves, amplitude, horizontal, vertical));
}

bool CCWaves::initWithDuration(float duration, const CCSize& gridSize, unsigned int waves, float amplitude,
                               bool horizontal, bool vertical) {
    if (!CCGridAction::initWithDuration(duration, gridSize)) return false;
    m_nWaves = waves;
    m_fAmplitude = amplitude;
    m_fAmplitudeRate = 1.0f;
    m_bHorizontal = horizontal;
    m_bVertical = vertical;
    return true;
}

void CCWaves::update(float time) {
    const float ph = phase(time, m_nWaves), amp = scaledAmplitude();
    forAllPoints(targetGrid(), m_sGridSize, [&](float, float, ccVertex3F& v) {
        // Vertical moves x by a sine of y, and horizontal moves y by a sine of x. When both are
        // on, the second line reads the x already shifted by the first.
        if (m_bVertical) v.x += sinf(v.y * 0.01f + ph) * amp;
        if (m_bHorizontal) v.y += sinf(v.x * 0.01f + ph) * amp;
    });
}

CCObject* CCWaves::copyWithZone(CCZone* pZone) {
    CCActionCopy<CCWaves> copy(pZone);
    CCActionInterval::copyWithZone(copy.zone());
    copy->initWithDuration(m_fDuration, m_sGridSize, m_nWaves, m_fAmplitude, m_bHorizontal, m_bVertical);
    return copy.get();
}

// ===== CCTwirl =====

CCTwirl* CCTwirl::create(float duration, const CCSize& gridSize, CCPoint position, unsigned int twirls,
                         float amplitude) {
    CCTwirl* pRet = new CCTwirl();
    return ccAutoreleasedOrNull(pRet, pRet->initWithDuration(duration, gridSize, position, twirls, amplitude));
}

bool CCTwirl::initWithDuration(float duration, const CCSize& gridSize, CCPoint position, unsigned int twirls,
                               float amplitude) {
    if (!CCGridAction::initWithDuration(duration, gridSize)) return false;
    m_position = position;
    m_nTwirls = twirls;
    m_fAmplitude = amplitude;
    m_fAmplitudeRate = 1.0f;
    return true;
}

void CCTwirl::update(float time) {
    const CCPoint c = m_position;
    // cos(x + π/2) equals −sin x, so turn is 0 at time 0 and swings to ±(amplitude × 0.1 × rate)
    // at each quarter twirl.
    const float turn = cosf(time * kPi * float(m_nTwirls) * 2 + 1.5707964f) * (m_fAmplitude * 0.1f * m_fAmplitudeRate);
    forAllPoints(targetGrid(), m_sGridSize, [&](float i, float j, ccVertex3F& v) {
        // The angle grows with a point's distance in grid cells from the grid's middle, while the
        // rotation itself is about m_position.
        const float gx = i - m_sGridSize.width * 0.5f, gy = j - m_sGridSize.height * 0.5f;
        const float a = sqrtf(gx * gx + gy * gy) * turn;
        const float dx = v.x - c.x, dy = v.y - c.y;
        // Rotates the rest offset from the centre by angle a.
        v.x = c.x + cosf(a) * dx + sinf(a) * dy;
        v.y = c.y + cosf(a) * dy - sinf(a) * dx;
    });
}

CCObject* CCTwirl::copyWithZone(CCZone* pZone) {
    CCActionCopy<CCTwirl> copy(pZone);
    CCActionInterval::copyWithZone(copy.zone());
    copy->initWithDuration(m_fDuration, m_sGridSize, m_position, m_nTwirls, m_fAmplitude);
    return copy.get();
}

// ===== CCPageTurn3D =====

CCPageTurn3D* CCPageTurn3D::create(float duration, const CCSize& gridSize) {
    CCPageTurn3D* pRet = new CCPageTurn3D();
    return ccAutoreleasedOrNull(pRet, pRet->initWithDuration(duration, gridSize));
}

void CCPageTurn3D::update(float time) {
    // The curl point ay moves only after time 0.25. At time 1, tt 0.75 gives ay = −100 − 281.25 =
    // −381.25.
    const float tt = std::max(time - 0.25f, 0.0f);
    const float ay = -100 - 500 * tt * tt;
    // theta falls from π/2 at time 0 to 0 at time 1; time 0.25 gives π/4.
    const float theta = sqrtf(time) * (-kPi / 2) + kPi / 2;
    const float sinTheta = sinf(theta), cosTheta = cosf(theta);
    forAllPoints(targetGrid(), m_sGridSize, [&](float, float, ccVertex3F& v) {
        // R is the vertex's distance from the point (0, ay).
        const float R = sqrtf(v.x * v.x + (v.y - ay) * (v.y - ay));
        if (!(sinTheta > 0)) {
            // At the end the cone has closed (theta 0): the curl's limit, where the
            // formulas below would divide by sin theta and give NaN.
            v = vertex3(0, R + ay, 0.5f);
            return;
        }
        const float r = R * sinTheta;
        const float alpha = asinf(v.x / R);
        const float beta = alpha / sinTheta;
        const float cosBeta = cosf(beta);
        // Points whose beta passes π are placed at x 0.
        v.x = double(beta) <= M_PI ? r * sinf(beta) : 0;
        v.y = R + ay - r * (1 - cosBeta) * sinTheta;
        v.z = r * (1 - cosBeta) * cosTheta / 7;
        // z never drops below 0.5.
        if (v.z < 0.5f) v.z = 0.5f;
    });
}

CCObject* CCPageTurn3D::copyWithZone(CCZone* pZone) {
    CCActionCopy<CCPageTurn3D> copy(pZone);
    // Only the class differs; the base copy supplies duration and grid size.
    return CCGridAction::copyWithZone(copy.zone());
}

}  // namespace e2d
