#pragma once

// The status display's toolbox: a status label's text and colour as a
// decoder leaves them, texts looked up in a table, the rule that colours a
// label by whether the converter does what the control beside it says, and
// the rows a panel declares its status in.

#include <QString>

#include <cstddef>
#include <initializer_list>

#include "widgets/statuslabel.h"

class QComboBox;
class QLabel;

// table[code] for a code the table holds, else otherwise: any table of codes.
template <class T, size_t N> T EntryOf(const T (&table)[N], int code, T otherwise)
{
    return code >= 0 && size_t(code) < N ? table[code] : otherwise;
}

// table[code] for a code the table holds and a non-null entry, else otherwise.
template <size_t N>
QString TextOf(const char* const (&table)[N], int code, const QString& otherwise = QString())
{
    return code >= 0 && size_t(code) < N && table[code] ? QString::fromLatin1(table[code])
                                                        : otherwise;
}

// Where the control beside a status label stands: at Auto, or asking for a code.
struct ControlChoice
{
    int code = 0;
    bool isAuto = false;
};

// The Auto-then-codes mapping of most controls: entry 0 is Auto, entry n asks
// for code n - 1. A control that is not consulted (no picture to compare)
// asks for code 0 and is not at Auto.
inline ControlChoice AutoThenCodes(int entry, bool consulted = true)
{
    if (!consulted)
        return {};
    return {entry > 0 ? entry - 1 : 0, entry == 0};
}

// The "matches the control" rule: while the control is at Auto the label is
// blue (dark red when the converter's state is not ok); otherwise black when
// the converter does what the control says, dark red when it does not.
inline StatusColour AgreeingStatus(bool isAuto, bool ok, bool matches)
{
    if (isAuto)
        return ok ? kStatusBlue : kStatusDarkRed;
    return matches ? kStatusBlack : kStatusDarkRed;
}

// The rule for a control choice and the code the converter reports.
inline StatusColour AgreeingStatus(const ControlChoice& choice, int code, bool ok)
{
    return AgreeingStatus(choice.isAuto, ok, code == choice.code);
}

// The rule for a control whose entry 0 is Auto; matchingEntry is the entry
// that asks for what the converter does (-1 when none does).
StatusColour AgreeingStatus(const QComboBox* control, int matchingEntry, bool ok = true);

// A value the converter chose because its control is at Auto shows blue
// (dark red when the converter's state is not ok); a value the user set by
// hand shows black.
inline StatusColour AutoStatus(bool isAuto, bool ok = true)
{
    return isAuto ? BlueOrDarkRed(ok) : kStatusBlack;
}

// A control without Auto: black when the converter does what it says, else dark red.
inline StatusColour MatchingStatus(bool matches)
{
    return AgreeingStatus(false, true, matches);
}

// One status label as a decoder leaves it: its text and its colour (a field
// the decoder never set paints black). Decoders fill these from the
// registers; the panel paints them with PaintStatusText or as rows.
struct StatusText
{
    QString text;
    StatusColour colour = kStatusBlack;
};

inline StatusText Black(const QString& text)
{
    return StatusText{text, kStatusBlack};
}

inline StatusText DarkRed(const QString& text)
{
    return StatusText{text, kStatusDarkRed};
}

// A text that leaves the label's colour as it is.
inline StatusText PlainStatus(const QString& text)
{
    return StatusText{text, kStatusKeepColour};
}

// One line of a status display: the label, the text it shows and its colour.
// A panel declares its status as a list of rows that PaintStatusRows paints
// in one loop; each row reads a decoded field (or register bits), turns it
// into a text with a table (TextOf) or a text function, and colours it by a
// rule (AgreeingStatus for a label beside its control):
//
//     PaintStatusRows({
//         {ui.mScanStatusLabel, locked ? TextOf(kScans, s.mScan, kDashes) : kDashes,
//          AgreeingStatus(AutoThenCodes(scanEntry), s.mScan, locked)},
//         {ui.mLossStatusLabel, TextOf(kLossModes, s.mLoss, kDashes)}, // colour kept
//     });
//
// Only a line that is truly irregular is painted by hand. A null label is
// skipped, so one list serves forms that lack some labels.
struct StatusRow
{
    QLabel* label = nullptr;
    QString text;
    StatusColour colour = kStatusKeepColour;
};

void PaintStatusRow(const StatusRow& row);

inline void PaintStatusRows(std::initializer_list<StatusRow> rows)
{
    for (const StatusRow& row : rows)
        PaintStatusRow(row);
}

// Rows kept in a container (an array of a picture's lines, ...).
template <class Rows> void PaintStatusRows(const Rows& rows)
{
    for (const StatusRow& row : rows)
        PaintStatusRow(row);
}

// One row.
inline void PaintStatus(QLabel* label, const QString& text, StatusColour colour = kStatusKeepColour)
{
    PaintStatusRow(StatusRow{label, text, colour});
}

// A decoder's field as one row; nothing for a null label.
inline void PaintStatusText(QLabel* label, const StatusText& field)
{
    PaintStatusRow(StatusRow{label, field.text, field.colour});
}
