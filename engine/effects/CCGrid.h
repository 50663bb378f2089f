// The two grid meshes: CCGrid3D, one continuous mesh of shared vertices, and
// CCTiledGrid3D, independent quads (tiles). Positions are (column, row); the
// accessors check them and answer zeros (or ignore the store) outside the grid.
#pragma once

#include <vector>

#include "actions/CCGridBase.h"
#include "textures/ccQuadTypes.h"

namespace e2d {

class CCGrid3D : public CCGridBase {
public:
    // Autoreleased; null when the grid cannot be made.
    static CCGrid3D* create(const CCSize& gridSize);
    static CCGrid3D* create(const CCSize& gridSize, CCTexture2D* pTexture, bool bFlipped);

    // The current and the rest vertex of grid point pos (0..columns, 0..rows).
    ccVertex3F vertex(const CCPoint& pos);
    ccVertex3F originalVertex(const CCPoint& pos);
    void setVertex(const CCPoint& pos, const ccVertex3F& vertex);

    void blit() override;
    void reuse() override;
    void calculateVertexPoints() override;

    const std::vector<ccVertex3F>& vertices() const { return m_vertices; }
    const std::vector<unsigned short>& indices() const { return m_indices; }
    const std::vector<ccTex2F>& texCoordinates() const { return m_texCoordinates; }

private:
    // The element of grid point pos, or -1 outside.
    long index(const CCPoint& pos) const;

    std::vector<ccTex2F> m_texCoordinates;
    std::vector<ccVertex3F> m_vertices;
    std::vector<ccVertex3F> m_originalVertices;
    std::vector<unsigned short> m_indices;
};

class CCTiledGrid3D : public CCGridBase {
public:
    // Autoreleased; null when the grid cannot be made.
    static CCTiledGrid3D* create(const CCSize& gridSize);
    static CCTiledGrid3D* create(const CCSize& gridSize, CCTexture2D* pTexture, bool bFlipped);

    // The current and the rest quad of tile pos (0..columns-1, 0..rows-1).
    ccQuad3 tile(const CCPoint& pos);
    ccQuad3 originalTile(const CCPoint& pos);
    void setTile(const CCPoint& pos, const ccQuad3& coords);

    void blit() override;
    void reuse() override;
    void calculateVertexPoints() override;

    const std::vector<ccQuad3>& tiles() const { return m_vertices; }
    const std::vector<unsigned short>& indices() const { return m_indices; }
    const std::vector<ccTex2F>& texCoordinates() const { return m_texCoordinates; }

private:
    // The element of tile pos, or -1 outside.
    long index(const CCPoint& pos) const;

    std::vector<ccTex2F> m_texCoordinates;
    std::vector<ccQuad3> m_vertices;
    std::vector<ccQuad3> m_originalVertices;
    std::vector<unsigned short> m_indices;
};

}  // namespace e2d
