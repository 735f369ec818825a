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
// What control shows: a list's item, a box's number as typed, a check box's
// On or Off, a slider's value.
QString ControlValueText(const QWidget& control);
// Both, "System Genlock SDI In"; empty without a caption.
QString ControlInWords(const QWidget& control);
