// CCSet: an unordered group of retained objects, iterated in address order
// (the touches of one event, above all).
#pragma once

#include <set>

#include "base/CCObject.h"

namespace e2d {

typedef std::set<CCObject*>::iterator CCSetIterator;

class CCSet : public CCObject {
public:
    CCSet();
    // Copies and retains every member of the other set.
    CCSet(const CCSet& rSetObject);
    ~CCSet() override;

    CCSet& operator=(const CCSet&) = delete;

    // A new set with the same members: +1, caller releases.
    CCSet* copy();
    CCSet* mutableCopy();

    int count();
    // Retains the object unless it is already a member; null is reported and ignored.
    void addObject(CCObject* pObject);
    // Releases the object when it was a member.
    void removeObject(CCObject* pObject);
    void removeAllObjects();
    bool containsObject(CCObject* pObject);
    CCSetIterator begin();
    CCSetIterator end();
    // The first member in address order, null when empty.
    CCObject* anyObject();

    void acceptVisitor(CCDataVisitor& visitor) override;

private:
    std::set<CCObject*>* m_pSet;
};

}  // namespace e2d
