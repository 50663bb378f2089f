// The grid a node may carry: while active, the node and its children are drawn into
// a capture texture and shown through a mesh that the grid effects bend. The node's
// visit calls beforeDraw and afterDraw around its drawing; the two mesh kinds
// (effects/CCGrid.h) build and draw the mesh.
#pragma once

#include "base/CCGeometry.h"
#include "base/CCObject.h"

namespace e2d {

class CCNode;
class CCTexture2D;
class CCGrabber;
class CCGLProgram;

class CCGridBase : public CCObject {
public:
    // Releases the texture and the grabber.
    ~CCGridBase() override;

    // Grids beyond 16-bit vertex indices are refused: at most this many cells.
    static constexpr unsigned int kMaxCells = 16384;
    // Whole columns and rows, at least one each, at most kMaxCells cells.
    static bool isValidGridSize(const CCSize& gridSize);

    // The capture texture of the window, then the sized form; false when the grid
    // size is not whole, not positive or too large, or the capture cannot be made.
    bool initWithSize(const CCSize& gridSize);
    bool initWithSize(const CCSize& gridSize, CCTexture2D* pTexture, bool bFlipped);

    bool isActive() const { return m_bActive; }
    // False also re-applies the director's projection.
    void setActive(bool bActive);
    int getReuseGrid() const { return m_nReuseGrid; }
    void setReuseGrid(int nReuseGrid) { m_nReuseGrid = nReuseGrid; }
    const CCSize& getGridSize() const { return m_sGridSize; }
    const CCPoint& getStep() const { return m_obStep; }
    void setStep(const CCPoint& step) { m_obStep = step; }
    bool isTextureFlipped() const { return m_bIsTextureFlipped; }
    void setTextureFlipped(bool bFlipped);
    CCTexture2D* getTexture() const { return m_pTexture; }
    // Columns × rows, truncated.
    unsigned int cellCount() const;
    // True when (column, row) lies within columns × rows, or within the grid points
    // (columns + 1) × (rows + 1) when points is set.
    bool contains(const CCPoint& pos, bool points) const;

    // A viewport of the window and an orthographic projection in pixels.
    void set2DProjection();
    // Starts the capture: called by the node after pushing its matrix, before its
    // own transform.
    virtual void beforeDraw();
    // Ends the capture and draws the mesh for the node, before its matrix is popped.
    virtual void afterDraw(CCNode* pTarget);

    // Draws the mesh; nothing here.
    virtual void blit() {}
    // Takes the current shape as the rest shape while reuses are left; nothing here.
    virtual void reuse() {}
    // Builds the mesh; nothing here.
    virtual void calculateVertexPoints() {}

protected:
    CCGridBase() = default;

    bool m_bActive = false;
    int m_nReuseGrid = 0;
    CCSize m_sGridSize;
    CCTexture2D* m_pTexture = nullptr;  // retained
    CCPoint m_obStep;
    CCGrabber* m_pGrabber = nullptr;  // owned
    bool m_bIsTextureFlipped = false;
    CCGLProgram* m_pShaderProgram = nullptr;  // the shader cache's
    int m_directorProjection = 0;
};

}  // namespace e2d
