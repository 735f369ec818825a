#pragma once

#include <QString>

class QWidget;

// A control of a form in the user's words, for texts that name a setting
// the user changed ("System Genlock SDI In"): the caption the form shows to
// its left on its row, and the value it shows. The forms are laid out in
// fixed geometry, captions as labels beside their controls.

// The caption left of control on its row, without its colon; empty when
// there is none.
QString ControlCaption(const QWidget& control);
// What control shows: a list's item, a box's number (without the zeros a
// fixed count of decimals pads it with: "2.0", not "2.0000"), a check box's
// On or Off, a slider's value as the box beside it on its row shows it (or
// its own).
QString ControlValueText(const QWidget& control);
// Both, "System Genlock SDI In"; empty without a caption. A caption that
// another page of the same tabs shows too is named with its page ("SDI Out
// Audio Offset 2.0").
QString ControlInWords(const QWidget& control);
