// Visitor dispatch of the boxed scalars.
#include "base/CCValue.h"

#include "base/CCDataVisitor.h"

namespace e2d {

void CCBool::acceptVisitor(CCDataVisitor& visitor) { visitor.visit(this); }
void CCInteger::acceptVisitor(CCDataVisitor& visitor) { visitor.visit(this); }
void CCFloat::acceptVisitor(CCDataVisitor& visitor) { visitor.visit(this); }
void CCDouble::acceptVisitor(CCDataVisitor& visitor) { visitor.visit(this); }

}  // namespace e2d
