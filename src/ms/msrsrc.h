// The machine layer's resources: lookup by four-character type tag and number or name (the
// program's own resources first, then the open resource files in the order they were opened).
#pragma once

#include "global/basetype.h"

// A resource type tag: four characters, compared without regard to case, not NUL-terminated.
typedef UChar MSResType[4];

constexpr int kMaxResFiles = 32;
// The open resource files, hResFiles[0 .. ResCount - 1], in the order they were opened.
extern UInt ResCount;
extern UInt hResFiles[kMaxResFiles];

// A loaded resource's handle, 0 when there is none.
UInt MSGETRESOURCE(const UChar* ttID, UInt ID);
// Rewrites `name` in place first: spaces, full stops and apostrophes become underscores.
UInt MSGETNAMEDRESOURCE(const UChar* ttID, UChar* name);
void* MSLOCKRESOURCE(UInt hRes);
void MSUNLOCKRESOURCE(UInt hRes);
Int MSRELEASERESOURCE(UInt hRes);
Long MSGETRSRCSIZE(UInt hRes);
UInt MSOPENRESFILE(const char* filename);
void MSDISPOSERESOURCEFILE(UInt hResFile);
