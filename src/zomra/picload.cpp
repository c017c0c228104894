// The steps every picture loader shares: colour counts, log texts with the picture's name, and
// the end of a load.
#include "zomra/picload.h"

#include <string>

#include "ms/msgraf.h"
#include "zomra/color.h"
#include "zomra/port.h"
#include "zomra/rsrc.h"

// Carries a picture resource from lookup to release and hands its locked bytes to a format's
// reader in between. The helpers around it limit the colour count, report rejected pictures and
// finish loaded ones.
int PictureColorCount(int palOffset, int numColors, int available) {
    int n = numColors < available ? numColors : available;
    // The range must end within 256 entries: offset 200 with 100 colours leaves 56, and offset 300
    // gives -44, which becomes 0 below.
    if (palOffset + n > 256) n = 256 - palOffset;
    return n > 0 ? n : 0;
}

void LogPicture(const char* text, const PicName& name) {
    if (name.file)
        GUI.Log((std::string(text) + name.file).c_str());
    else
        GUI.Log(text, name.id);
}

SResult RejectPicture(const char* text, const PicName& name, SError err, const char* errName,
                      const char* file, int line) {
    LogPicture(text, name);
    MRED.Error(err, errName, file, line);
    return FAILED;
}

void FinishPicture(GRPort& rfPort, CTable* pCTab) {
    if (pCTab) rfPort.ColorSync(*pCTab);
    if (MSGRAFORIENT(rfPort.MSGraf()) == 0) MSINVERTGRAF(rfPort.MSGraf());
}

SResult LoadPictureResource(GRPort& rfPort, PictureReader read, const UChar* tag, int id,
                            const char* notFound, int palOffset, int numColors, CTable* pCTab) {
    const PicName name{nullptr, long(id)};
    UInt hRes = GetRes(tag, UInt(id));
    if (!hRes) return REJECTPICTURE(notFound, name, ERR_RESOURCENOTFOUND);
    const UChar* pData = static_cast<const UChar*>(LockRes(hRes));
    const size_t size = pData ? size_t(MSGETRSRCSIZE(hRes)) : 0;
    // The result is held until the resource is unlocked and released, so both happen on failure
    // too. The reader must cope with null data, which comes with size 0.
    SResult result = (rfPort.*read)(pData, size, palOffset, numColors, pCTab, name);
    UnlockRes(hRes);
    ReleaseRes(hRes);
    return result;
}
