#pragma once

#include <QString>

class QLabel;

// One status label as a decoder leaves it: its text and, when coloured, the
// SetStatusColor pair (ok, active). Decoders fill these from the registers;
// the panel only paints them.
struct StatusText
{
    QString text;
    bool coloured = true;
    bool ok = true;
    bool active = false;
};

// The text, and the colour when the field has one; nothing for a null label.
void PaintStatusText(QLabel* label, const StatusText& field);
