#pragma once

#include <QMessageBox>

class QLabel;
class QString;
class QWidget;

// Text from outside the program (a file name, a path, a converter's name or
// serial number, a LUT's name) is shown as typed. Left to guess, Qt lays a
// text out as markup when it looks like markup: "<b>B<font size=7>IG.ini"
// shows large and bold, and a name that nests tables holds the window for a
// minute. A form's label that shows such text is plain in the form
// (textFormat Qt::PlainText); tool tips and message boxes are made here.

// A label that wraps text from outside (a message box's): plain, selectable so
// that a path can be copied, and a word longer than its lines (a path without
// spaces) broken at its edge instead of running past it and out of sight. Its
// minimum height follows the lines the text then takes, so a layout makes
// room for them.
void MakePlainLabel(QLabel* label);

// Text from outside on one line, where a text of the program's quotes it: a
// control character or a line or paragraph separator would start lines of
// its own in that text ("x\n\nAll settings are valid.\n\n.ini"), and shows
// as a space.
// The rest stays as typed.
QString OneLineText(const QString& text);

// A tool tip that shows text as typed, its line breaks kept.
QString PlainToolTip(const QString& text);

// Makes a message box show its text as typed, in a plain label; the
// informative text stays as the box's owner wrote it.
void MakePlainMessageBox(QMessageBox& box);

// A plain message box, shown modal over parent; the button pressed.
int ShowPlainMessageBox(QMessageBox::Icon icon, QWidget* parent, const QString& title,
                        const QString& text, QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                        QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);
