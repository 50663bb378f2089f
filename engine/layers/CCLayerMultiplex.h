// CCLayerMultiplex: holds several layers and shows exactly one of them as its child.
#pragma once

#include <vector>

#include "layers/CCLayer.h"

namespace e2d {

class CCArray;

class CCLayerMultiplex : public CCLayer {
public:
    CCLayerMultiplex();
    // Releases the layers it holds.
    ~CCLayerMultiplex() override;

    // Without layers a multiplex is refused (logged): null.
    static CCLayerMultiplex* create();
    // Layers up to a null; the first is shown. Null when the first is null.
    static CCLayerMultiplex* create(CCLayer* layer, ...);
    static CCLayerMultiplex* createWithLayer(CCLayer* layer);
    // Null or an empty array is refused (logged).
    static CCLayerMultiplex* createWithArray(CCArray* arrayOfLayers);

    bool initWithLayers(const std::vector<CCLayer*>& layers);

    // Appends a layer (not shown); null is ignored.
    void addLayer(CCLayer* layer);
    // Shows layer n instead of the shown one; an index without a layer is refused (logged).
    void switchTo(unsigned int n);
    // The same, and the list lets the old layer go.
    void switchToAndReleaseMe(unsigned int n);
    unsigned int getEnabledLayer() const { return m_nEnabledLayer; }
    unsigned int getLayerCount() const { return static_cast<unsigned int>(m_vecLayers.size()); }

protected:
    // Whether layer n exists; logs when it does not.
    bool canSwitchTo(unsigned int n, const char* pszCaller) const;
    void show(unsigned int n);

    unsigned int m_nEnabledLayer;
    std::vector<CCLayer*> m_vecLayers;  // retained; a slot let go is null
};

}  // namespace e2d
