/*
 * Finds the object tagged Box at start and keeps its handle.
 */
#include "stacking/boxpos.h"

#include "platform/core/Runtime.h"

namespace cs {

void boxpos::start() { Box = Handle<GameObject>(runtime().findWithTag("Box")); }

}  // namespace cs
