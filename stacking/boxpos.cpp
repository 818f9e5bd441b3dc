#include "stacking/boxpos.h"

#include "platform/Runtime.h"

namespace cs {

void boxpos::start() { Box = Handle<GameObject>(runtime().findWithTag("Box")); }

}  // namespace cs
