// The GL vertex and quad records shared by sprites, batch nodes, particles,
// grids and tile maps: packed, little-endian, no gaps between fields.
#pragma once

#include "base/ccTypes.h"

namespace e2d {

struct ccVertex3F {
    float x;
    float y;
    float z;
};

// Aggregate initialisation in field order x, y, z, returned by value; tex2 below works the same
// way for u, v.
inline ccVertex3F vertex3(float x, float y, float z) {
    ccVertex3F v = {x, y, z};
    return v;
}

struct ccTex2F {
    float u;
    float v;
};

inline ccTex2F tex2(float u, float v) {
    ccTex2F t = {u, v};
    return t;
}

struct ccPointSprite {
    ccVertex2F pos;
    ccColor4B color;
    float size;
};

struct ccQuad2 {
    ccVertex2F tl;
    ccVertex2F tr;
    ccVertex2F bl;
    ccVertex2F br;
};

struct ccQuad3 {
    ccVertex3F bl;
    ccVertex3F br;
    ccVertex3F tl;
    ccVertex3F tr;
};

struct ccV2F_C4B_T2F {
    ccVertex2F vertices;
    ccColor4B colors;
    ccTex2F texCoords;
};

struct ccV2F_C4F_T2F {
    ccVertex2F vertices;
    ccColor4F colors;
    ccTex2F texCoords;
};

struct ccV3F_C4B_T2F {
    ccVertex3F vertices;
    ccColor4B colors;
    ccTex2F texCoords;
};

struct ccT2F_Quad {
    ccTex2F bl;
    ccTex2F br;
    ccTex2F tl;
    ccTex2F tr;
};

// Bottom-left first.
struct ccV2F_C4B_T2F_Quad {
    ccV2F_C4B_T2F bl;
    ccV2F_C4B_T2F br;
    ccV2F_C4B_T2F tl;
    ccV2F_C4B_T2F tr;
};

// Top-left, bottom-left, top-right, bottom-right: the atlas's corner order.
struct ccV3F_C4B_T2F_Quad {
    // The corners here run top-left, bottom-left, top-right, bottom-right, unlike the
    // bottom-left-first quads, so code that indexes the four vertices of an atlas quad must follow
    // this order.
    ccV3F_C4B_T2F tl;
    ccV3F_C4B_T2F bl;
    ccV3F_C4B_T2F tr;
    ccV3F_C4B_T2F br;
};

struct ccV2F_C4F_T2F_Quad {
    ccV2F_C4F_T2F bl;
    ccV2F_C4F_T2F br;
    ccV2F_C4F_T2F tl;
    ccV2F_C4F_T2F tr;
};

// Each size holds only when nothing is padded: an atlas vertex is 12 bytes of position, 4 of
// colour and 8 of texture coordinate (24), four make 96; the 2D vertices are 8 + 4 + 8 = 20 (80
// per quad) and 8 + 16 + 8 = 32 (128).
static_assert(sizeof(ccV3F_C4B_T2F) == 24, "atlas vertex layout");
static_assert(sizeof(ccV3F_C4B_T2F_Quad) == 96, "atlas quad layout");
static_assert(sizeof(ccV2F_C4B_T2F_Quad) == 80, "2D quad layout");
static_assert(sizeof(ccV2F_C4F_T2F_Quad) == 128, "2D float-colour quad layout");
// 8 bytes of position, 4 of colour and 4 of size.
static_assert(sizeof(ccPointSprite) == 16, "point sprite layout");

}  // namespace e2d
