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
