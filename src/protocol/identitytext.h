#pragma once

// The converter's identity text fields (module name, board assembly id, serial
// id) as the program shows them.
#include <QString>

// A field the converter never wrote holds 0xFF bytes, which arrive as U+FFFD
// through the fields' UTF-8 decoding, or as U+00FF where a Latin-1 copy of one
// was kept.
bool IsErasedIdentityText(const QString& text);

// What the user sees of a field: an erased field is an unset one, and reads as
// an empty field does.
QString ShownIdentityText(const QString& text);
