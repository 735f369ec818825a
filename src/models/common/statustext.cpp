/*
 * Paints status rows and applies the colour rule to a combo box.
 */
#include "models/common/statustext.h"

#include <QComboBox>
#include <QLabel>

#include "widgets/statuslabel.h"

void PaintStatusRow(const StatusRow& row)
{
    if (!row.label)
        return;
    SetTextIfChanged(row.label, row.text);
    SetStatusColor(row.label, row.colour);
}

StatusColour AgreeingStatus(const QComboBox* control, int matchingEntry, bool ok)
{
    // The control must not be null; with nothing selected the index is -1, not Auto.
    const int entry = control->currentIndex();
    return AgreeingStatus(entry == 0, ok, entry == matchingEntry);
}
