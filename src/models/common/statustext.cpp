#include "models/common/statustext.h"

#include <QLabel>

#include "widgets/statuslabel.h"

void PaintStatusText(QLabel* label, const StatusText& field)
{
    if (!label)
        return;
    label->setText(field.text);
    if (!field.coloured)
        return;
    if (field.rgb >= 0)
        SetStatusColorRGB(label, field.rgb);
    else
        SetStatusColor(label, field.ok, field.active);
}
