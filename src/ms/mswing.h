// The off-screen bitmap service the machine layer loads by name ("wing.dll") at start-up, and its
// ten entry points. Only the machine layer and its tests see the platform's types here.
#pragma once

#include "global/basetype.h"
#include "platform/wing/wing.h"

// The loaded service (null until loaded, and when the service or an entry is missing).
extern Handle GWINGINSTANCE;
// The service's entry points, named as the service names them; null when not loaded.
extern WINGCREATEDCPROC WINGCREATEDC;
extern WINGRECOMMENDDIBFORMATPROC WINGRECOMMENDDIBFORMAT;
extern WINGCREATEBITMAPPROC WINGCREATEBITMAP;
extern WINGGETDIBPOINTERPROC WINGGETDIBPOINTER;
extern WINGGETDIBCOLORTABLEPROC WINGGETDIBCOLORTABLE;
extern WINGSETDIBCOLORTABLEPROC WINGSETDIBCOLORTABLE;
extern WINGCREATEHALFTONEPALETTEPROC WINGCREATEHALFTONEPALETTE;
extern WINGCREATEHALFTONEBRUSHPROC WINGCREATEHALFTONEBRUSH;
extern WINGBITBLTPROC WINGBITBLT;
extern WINGSTRETCHBLTPROC WINGSTRETCHBLT;

// Load the service at start-up (logging where it was looked for when it is missing) and free it
// at shut-down; WINGINIT and WINGDISPOSE are the same as LOADWING and FREEWING.
void WINGINIT();
void WINGDISPOSE();
void LOADWING();
void FREEWING();
