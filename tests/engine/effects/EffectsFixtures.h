// Test helpers for grids and grid effects: a director on the 64 × 64 offscreen
// view, effects started on a node and stepped by hand, and vertex comparisons.
#pragma once

#include <cmath>
#include <vector>

#include "../layers/LayerFixtures.h"
#include "effects/CCActionGrid.h"
#include "layers/CCLayerColor.h"

namespace rztest {

class EffectsGLTest : public SceneGLTest {
protected:
    // A node with the window's size; autoreleased.
    static e2d::CCNode* Node() {
        e2d::CCNode* node = e2d::CCNode::create();
        node->setContentSize(e2d::CCSize(float(kWidth), float(kHeight)));
        return node;
    }
    // Starts the action on the node and applies progress t.
    static void Apply(e2d::CCFiniteTimeAction* action, e2d::CCNode* node, float t) {
        action->startWithTarget(node);
        action->update(t);
    }
    static e2d::CCGrid3D* Grid3D(e2d::CCNode* node) { return dynamic_cast<e2d::CCGrid3D*>(node->getGrid()); }
    static e2d::CCTiledGrid3D* Tiled(e2d::CCNode* node) {
        return dynamic_cast<e2d::CCTiledGrid3D*>(node->getGrid());
    }
    // The whole frame, RGBA rows bottom-up.
    static std::vector<unsigned char> Frame() {
        std::vector<unsigned char> px(size_t(kWidth) * kHeight * 4);
        glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
        return px;
    }
    // How many pixels differ between two frames.
    static int Differing(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b) {
        int n = 0;
        for (size_t i = 0; i + 3 < a.size(); i += 4) {
            if (a[i] != b[i] || a[i + 1] != b[i + 1] || a[i + 2] != b[i + 2]) ++n;
        }
        return n;
    }
    // A full-window picture of four colour quadrants (autoreleased).
    static e2d::CCNode* Quadrants() {
        e2d::CCNode* root = Node();
        const e2d::ccColor4B colours[4] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 0, 255}};
        for (int k = 0; k < 4; ++k) {
            e2d::CCLayerColor* layer = e2d::CCLayerColor::create(colours[k], kWidth / 2.0f, kHeight / 2.0f);
            layer->setPosition(e2d::CCPoint(float(k % 2) * kWidth / 2, float(k / 2) * kHeight / 2));
            root->addChild(layer);
        }
        return root;
    }
};

inline void ExpectVertex(const e2d::ccVertex3F& expected, const e2d::ccVertex3F& actual, const char* what,
                         float tolerance = 1e-3f) {
    EXPECT_NEAR(expected.x, actual.x, tolerance) << what;
    EXPECT_NEAR(expected.y, actual.y, tolerance) << what;
    EXPECT_NEAR(expected.z, actual.z, tolerance) << what;
}

}  // namespace rztest
