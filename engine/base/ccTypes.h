// Plain vertex and value records shared by geometry and drawing.
#pragma once

namespace e2d {

struct ccVertex2F {
    float x;
    float y;
};

inline ccVertex2F vertex2(float x, float y) {
    ccVertex2F v = {x, y};
    return v;
}

}  // namespace e2d

namespace e2d {

// An RGB colour, one byte per channel.
struct ccColor3B {
    unsigned char r;
    unsigned char g;
    unsigned char b;
};

inline ccColor3B ccc3(unsigned char r, unsigned char g, unsigned char b) {
    ccColor3B c = {r, g, b};
    return c;
}

inline bool ccc3BEqual(const ccColor3B& a, const ccColor3B& b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

// An RGBA colour, one byte per channel.
struct ccColor4B {
    unsigned char r;
    unsigned char g;
    unsigned char b;
    unsigned char a;
};

inline ccColor4B ccc4(unsigned char r, unsigned char g, unsigned char b, unsigned char a) {
    ccColor4B c = {r, g, b, a};
    return c;
}

// An RGBA colour, channels from 0 to 1.
struct ccColor4F {
    float r;
    float g;
    float b;
    float a;
};

inline ccColor4F ccc4f(float r, float g, float b, float a) {
    ccColor4F c = {r, g, b, a};
    return c;
}

const ccColor3B ccWHITE = {255, 255, 255};
const ccColor3B ccBLACK = {0, 0, 0};

}  // namespace e2d
