// What the picture loaders share: the optional colour table, the colour count that fits the
// table, the names pictures go by in the log, and the last steps of every load.
#pragma once

#include <cstddef>

#include "global/basetype.h"
#include "zomra/zomraerr.h"

class CTable;
class GRPort;

// Callers pass a null reference for "no table"; its address (&rfCTab, taken where the reference
// arrived) goes through a volatile so that the test for null is not optimised away, and is never
// bound to a reference again.
inline CTable* TableOrNull(CTable* pCTab) {
    CTable* volatile pTableAddress = pCTab;
    return pTableAddress;
}

// How many of `available` colours go into a table from entry palOffset: at most numColors and
// never past entry 255.
int PictureColorCount(int palOffset, int numColors, int available);

// A picture named in the log texts: a file name, or else a resource number.
struct PicName {
    // The file name, or null for a resource.
    const char* file;
    // The resource number when file is null.
    long id;
};
// Logs text followed by the picture's name.
void LogPicture(const char* text, const PicName& name);

// Logs the text with the picture's name and reports the code from the caller's place; FAILED.
SResult RejectPicture(const char* text, const PicName& name, SError err, const char* errName,
                      const char* file, int line);
// RejectPicture with the caller's place and the code's name filled in.
#define REJECTPICTURE(text, name, err)                                                             \
    RejectPicture((text), (name), (err), #err, __FILE__, __LINE__)

// The pixels are in, first row at the bitmap's lowest address: the port takes the table's
// colours and its rows are turned upright in a bottom-up bitmap.
void FinishPicture(GRPort& rfPort, CTable* pCTab);

// One of the port's picture readers from memory (ReadGIF, ReadLBM, ReadPCX).
typedef SResult (GRPort::*PictureReader)(const UChar* pData, size_t size, int palOffset,
                                         int numColors, CTable* pCTab, const PicName& name);
// Looks up resource `id` of type `tag` and hands its data to one of the port's readers; a missing
// resource logs `notFound` with the number and reports ERR_RESOURCENOTFOUND.
SResult LoadPictureResource(GRPort& rfPort, PictureReader read, const UChar* tag, int id,
                            const char* notFound, int palOffset, int numColors, CTable* pCTab);
