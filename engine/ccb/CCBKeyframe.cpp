// CCBKeyframe: a keyframe's value, time and easing.
#include "ccb/CCBKeyframe.h"

namespace e2d {
namespace extension {

CCBKeyframe::~CCBKeyframe() = default;

}  // namespace extension
}  // namespace e2d
