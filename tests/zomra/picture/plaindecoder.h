// The reference decoding loop for the decoder's comparison tests.
#pragma once

#include "ms/mspic.h"

// Decodes as PICDECOMPRESSASM does, by the plain method: same arguments, same tables, same result.
int PlainDecode(const UChar* pIn, UChar* pOut, UInt* pTables, unsigned width, unsigned height,
                unsigned rowBytes, unsigned basePixelSize, unsigned long inBytes);
