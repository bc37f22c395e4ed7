/*
 * Applies RIDGELINE_COMPONENT to both component classes declared in the header.
 */
#include "support/Recorder.h"

namespace testsupport {
RIDGELINE_COMPONENT(Recorder)
RIDGELINE_COMPONENT(EarlyBird)
}  // namespace testsupport
