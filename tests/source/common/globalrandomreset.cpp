/*
 * Registers the global random reset while static objects are initialised, with no call from a
 * test.
 */
#include "tests/morvanelib/core/globalrandomreset.h"

namespace {

const bool g_registered = RegisterGlobalRandomReset();

} // namespace
