#pragma once

#include <QString>

class QLabel;

// One status label as a decoder leaves it for the panel to paint: its text
// and its colour, either the SetStatusColor pair (ok, active), a
// SetStatusColorRGB code, or none (the label keeps its colour).
struct StatusText
{
    enum Colour
    {
        kNoColour,
        kOkActive,
        kRgb,
    };
    QString text;
    Colour colour = kOkActive;
    bool ok = true;
    bool active = false;
    int rgb = 0;
};

// The label's text and colour as status says.
void PaintStatusText(QLabel* label, const StatusText& status);
