// The kernel for processors without a SIMD form: one start at a time.
#include "ScanLoop.h"

const ScanKernel PortableScanKernel{"portable", ScanForwardOneByOne, ScanBackwardOneByOne};
