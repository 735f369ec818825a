#pragma once

class QLabel;
class QLineEdit;
class QPixmap;
class QPoint;
class QRect;
class QString;
class QWidget;

// How the panels paint their status texts and place labels beside a text.
// Colours are style sheets, so a form's own font rules stay in force.
//
// Every painter leaves a widget alone when it already shows what is asked:
// a style sheet set again restyles and repaints its widget even when it is
// the same, and so does a pixmap, so a status poll that finds nothing changed
// would repaint every label it touches once a second.

void SetStyleSheetIfChanged(QWidget* widget, const QString& styleSheet);
// The text, unless the widget (may be null) shows it already.
void SetTextIfChanged(QLabel* label, const QString& text);
void SetTextIfChanged(QLineEdit* edit, const QString& text);
void SetPixmapIfChanged(QLabel* label, const QPixmap& pixmap);
void MoveIfChanged(QWidget* widget, const QPoint& position);
void SetGeometryIfChanged(QWidget* widget, const QRect& geometry);

// The colours of a status text, numbered as SetStatusColorRGB takes them: the
// one vocabulary of every status painter.
enum StatusColour : int
{
    kStatusDarkRed = 0,
    kStatusGreen = 1,
    kStatusBlue = 2,
    kStatusBlack = 3,
    kStatusKeepColour = -1, // the label keeps the colour it has
};

// SetStatusColor's (ok, active) pair as one colour: black when not active,
// else blue when ok and dark red when not.
constexpr StatusColour StatusColourOf(bool ok, bool active)
{
    return !active ? kStatusBlack : ok ? kStatusBlue : kStatusDarkRed;
}

// "color: black" when not active, else "color: rgb(0,0,220)" when ok and
// "color: rgb(153,0,0)" when not: StatusColourOf(ok, active).
void SetStatusColor(QWidget* widget, bool ok, bool active);
// 1 green, 2 blue, 3 black, any other value dark red (a StatusColour).
void SetStatusColorRGB(QWidget* widget, int colour);
// As above, and 4 white; bold adds a bold weight.
void SetStatusColorRGB(QWidget* widget, int colour, bool bold);
// "color: black" when enabled, else "color: gray".
void SetEnableColor(QWidget* widget, bool enabled);
// Moves target, keeping its y, to gap pixels after the end of reference's text.
void PositionToRightOfText(const QLabel* reference, QLabel* target, int gap);
// Moves target, keeping its y, so it ends gap pixels before reference's
// right-aligned text.
void PositionToLeftOfText(const QLabel* reference, QLabel* target, int gap);
// The decimal value of the edit's digits and point, plus 1e-9 so that a
// caller truncating value * 10000 gets the digits written.
double textToDouble(QLineEdit* edit);
