// CCComponentContainer: a node's components by name, owned by exactly one node.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace e2d {

class CCComponent;
class CCDictionary;
class CCNode;

class CCComponentContainer {
public:
    // pNode: the owner (not retained).
    explicit CCComponentContainer(CCNode* pNode);
    virtual ~CCComponentContainer();

    // Null for a null name or a missing component.
    virtual CCComponent* get(const char* pName) const;
    // False when a component of that name is already attached; the first addition
    // schedules the owner's update.
    virtual bool add(CCComponent* pCom);
    // False when nothing of that name is attached.
    virtual bool remove(const char* pName);
    // True whenever any component was ever added, found or not.
    virtual bool remove(CCComponent* pCom);
    // Detaches everything in order of addition and unschedules the owner's update.
    virtual void removeAll();
    // Every component's update, in order of addition.
    virtual void visit(float fDelta);
    bool isEmpty() const;

private:
    // Every entry (its name, its component) in order of addition, each component
    // retained once for the caller.
    std::vector<std::pair<std::string, CCComponent*>> retainedComponents() const;
    // The entry under key dropped (a component renamed since keeps its old key), then
    // onExit and owner cleared; the dictionary's reference is released.
    void detach(CCComponent* pCom, const std::string& key);

    CCDictionary* m_pComponents;  // retained; null until the first add
    CCNode* m_pOwner;
};

}  // namespace e2d
