#include "models/common/statustext.h"

#include <QLabel>

#include "widgets/statuslabel.h"

void PaintStatusText(QLabel* label, const StatusText& status)
{
    label->setText(status.text);
    switch (status.colour)
    {
    case StatusText::kOkActive:
        SetStatusColor(label, status.ok, status.active);
        break;
    case StatusText::kRgb:
        SetStatusColorRGB(label, status.rgb);
        break;
    case StatusText::kNoColour:
        break;
    }
}
