// The machine layer's resources: lookup by four-character type tag and number or name (the
// program's own resources first, then the open resource files in the order they were opened).
#pragma once

#include "global/basetype.h"

// A resource type tag: four characters, compared without regard to case, not NUL-terminated.
typedef UChar MSResType[4];

// The most resource files open at once.
constexpr int kMaxResFiles = 32;
// The open resource files, hResFiles[0 .. ResCount - 1], in the order they were opened.
extern UInt ResCount;
// Their module handles.
extern UInt hResFiles[kMaxResFiles];

// A loaded resource's handle, 0 when there is none.
UInt MSGETRESOURCE(const UChar* ttID, UInt ID);
// Rewrites `name` in place first: spaces, full stops and apostrophes become underscores.
UInt MSGETNAMEDRESOURCE(const UChar* ttID, UChar* name);
// The resource's data, valid until MSUNLOCKRESOURCE; null for handle 0.
void* MSLOCKRESOURCE(UInt hRes);
// Ends access to the resource's data.
void MSUNLOCKRESOURCE(UInt hRes);
// Frees a loaded resource; 0 for handle 0.
Int MSRELEASERESOURCE(UInt hRes);
// The resource's size in bytes; 0 for handle 0.
Long MSGETRSRCSIZE(UInt hRes);
// Opens a resource file and adds it to the search; its handle, or 0 (logged) when it cannot be
// opened or kMaxResFiles are open.
UInt MSOPENRESFILE(const char* filename);
// Closes a resource file and takes it out of the search.
void MSDISPOSERESOURCEFILE(UInt hResFile);
