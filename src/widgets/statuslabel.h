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

// The colours of a status text: the one vocabulary of every status painter
// and every status text. Callers name the colour they mean.
enum StatusColour : int
{
    kStatusDarkRed = 0,
    kStatusGreen = 1,
    kStatusBlue = 2,
    kStatusBlack = 3,
    kStatusWhite = 4,
    kStatusKeepColour = -1, // the label keeps the colour it has
};

// Blue for a state that is as it should be (a signal present, a lock), dark
// red for one that is not.
constexpr StatusColour BlueOrDarkRed(bool ok)
{
    return ok ? kStatusBlue : kStatusDarkRed;
}

// The painter of every status colour: "color: green", "color: rgb(0,0,220)",
// "color: black", "color: white" or "color: rgb(153,0,0)"; kStatusKeepColour
// leaves the widget as it is.
void SetStatusColor(QWidget* widget, StatusColour colour);
// As above, with a bold weight added when bold.
void SetStatusColorRGB(QWidget* widget, StatusColour colour, bool bold);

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
