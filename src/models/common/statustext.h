#pragma once

#include <QString>

class QLabel;

// One status label as a decoder leaves it: its text and, when coloured, the
// SetStatusColor pair (ok, active), or a SetStatusColorRGB colour where the
// decoder names one. Decoders fill these from the registers; the panel only
// paints them.
struct StatusText
{
    QString text;
    bool coloured = true;
    bool ok = true;
    bool active = false;
    // 0 or more: SetStatusColorRGB's colour (0 dark red, 1 green, 2 blue,
    // 3 black) in place of the (ok, active) pair.
    int rgb = -1;
};

// A text in the SetStatusColor pair's colour.
inline StatusText ColouredStatus(const QString& text, bool ok, bool active)
{
    return StatusText{text, true, ok, active};
}

// A text in one of SetStatusColorRGB's colours.
inline StatusText RgbStatus(const QString& text, int rgb)
{
    return StatusText{text, true, true, false, rgb};
}

// A text that leaves the label's colour as it is.
inline StatusText PlainStatus(const QString& text)
{
    return StatusText{text, false};
}

// The text, and the colour when the field has one; nothing for a null label.
void PaintStatusText(QLabel* label, const StatusText& field);

// The text in the SetStatusColor pair's colour.
inline void PaintColouredStatus(QLabel* label, const QString& text, bool ok, bool active)
{
    PaintStatusText(label, ColouredStatus(text, ok, active));
}
