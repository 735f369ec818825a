/*
 * Maps a colour-space pick to its setting and trace name, and puts the controls back when a pick
 * writes nothing to the converter.
 */
#include "models/q9/q9panel.h"

#include "base/log/logcategories.h"
#include "models/q9/q9common.h"

int Q9Panel::ColorSpaceOfIndex(int index, const char*& name)
{
    switch (index)
    {
    case 0:
        name = "kInputColorSpace_RGB";
        return kInputColorSpace_RGB;
    case 1:
        name = "kInputColorSpace_SMPTE";
        return kInputColorSpace_SMPTE;
    case 2:
        name = "kInputColorSpace_Beta";
        return kInputColorSpace_Beta;
    default:
        name = "?? Unknown ??";
        return kInputColorSpace_RGB;
    }
}

void Q9Panel::ShowUnchanged(const QString& trace)
{
    qCDebug(lcPanel).noquote() << trace;
    // The combo box already shows the pick, so it is redrawn from the block.
    UpdateUi();
}
