// What the program hands the wing module: the ten entry points' implementations in one table,
// found by the module at load time through one exported name, so that linking the platform
// pulls them all into the program.
#pragma once

#include "platform/wing/wing.h"

struct ZomraWingServices {
    WINGCREATEDCPROC createDC;
    WINGRECOMMENDDIBFORMATPROC recommendDIBFormat;
    WINGCREATEBITMAPPROC createBitmap;
    WINGGETDIBPOINTERPROC getDIBPointer;
    WINGGETDIBCOLORTABLEPROC getDIBColorTable;
    WINGSETDIBCOLORTABLEPROC setDIBColorTable;
    WINGCREATEHALFTONEPALETTEPROC createHalftonePalette;
    WINGCREATEHALFTONEBRUSHPROC createHalftoneBrush;
    WINGBITBLTPROC bitBlt;
    WINGSTRETCHBLTPROC stretchBlt;
};

extern "C" const ZomraWingServices* ZomraGetWingServices();
