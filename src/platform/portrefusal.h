#pragma once

#include <QString>

class CSerialIF;

// The status-line text for a converter port the system would not let us
// open: permission refused (no udev rule, not in dialout) or held by another
// program. Short enough for the status line; the permission case points to
// the advice of ConverterAccessText. Empty when the last open did not fail
// for such a reason.
QString PortRefusalText(int error, const QString& path);
QString PortRefusalText(const CSerialIF& serial, int index);

// What lets a user open a converter's port, whole: the Help menu shows it.
QString ConverterAccessText();
