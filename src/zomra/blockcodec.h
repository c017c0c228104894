// The run-length decoder with a chosen width of its copies, so that tests can run each width the
// processor has against the others.
#pragma once

#include "global/basetype.h"

// RLLDECODE with records written 16, 32 or 64 bytes at a time; -1 (block unchanged) when the
// processor lacks that width.
Long RllDecodeWidth(Handle* phData, int width);
