// CCNodeLoaderLibrary: the node loaders by class name, as the reader asks for them.
#pragma once

#include <string>
#include <vector>

#include "base/CCObject.h"

namespace e2d {
namespace extension {

class CCNodeLoader;

class CCNodeLoaderLibrary : public CCObject {
public:
    CCNodeLoaderLibrary() = default;
    ~CCNodeLoaderLibrary() override;
    static CCNodeLoaderLibrary* library();

    // The first registration of a name wins; names are case-sensitive.
    virtual void registerCCNodeLoader(const char* pClassName, CCNodeLoader* pCCNodeLoader);
    virtual void unregisterCCNodeLoader(const char* pClassName);
    // The loader under the name (no new reference), or null.
    virtual CCNodeLoader* getCCNodeLoader(const char* pClassName);

private:
    std::vector<std::pair<std::string, CCNodeLoader*>> m_loaders;  // loaders retained
};

}  // namespace extension
}  // namespace e2d
