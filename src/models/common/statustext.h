#pragma once

// The status display's toolbox: a status label's text and colour as a
// decoder leaves them, texts looked up in a table, the rule that colours a
// label by whether the converter does what the control beside it says, and
// the rows a panel declares its status in.

#include <QString>

#include <cstddef>
#include <initializer_list>

class QComboBox;
class QLabel;

// The colours of a status text, as SetStatusColorRGB takes them.
enum StatusColour : int
{
    kStatusDarkRed = 0,
    kStatusGreen = 1,
    kStatusBlue = 2,
    kStatusBlack = 3,
    kStatusKeepColour = -1, // the label keeps the colour it has
};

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

// SetStatusColor's (ok, active) pair as one colour: black when not active,
// else blue when ok and dark red when not.
inline StatusColour StatusColourOf(bool ok, bool active)
{
    if (!active)
        return kStatusBlack;
    return ok ? kStatusBlue : kStatusDarkRed;
}

// The rule for a control choice and the code the converter reports.
inline StatusColour AgreeingStatus(const ControlChoice& choice, int code, bool ok)
{
    return AgreeingStatus(choice.isAuto, ok, code == choice.code);
}

// The rule for a control whose entry 0 is Auto; matchingEntry is the entry
// that asks for what the converter does (-1 when none does).
StatusColour AgreeingStatus(const QComboBox* control, int matchingEntry, bool ok = true);

// A control without Auto: black when the converter does what it says, else dark red.
inline StatusColour MatchingStatus(bool matches)
{
    return AgreeingStatus(false, true, matches);
}

// One status label as a decoder leaves it: its text and, when coloured, the
// SetStatusColor pair (ok, active), or a SetStatusColorRGB colour where the
// decoder names one. Decoders fill these from the registers; the panel only
// paints them.
struct StatusText
{
    QString text;
    bool coloured = true;
    bool ok = true;
    bool active = false;
    // 0 or more: SetStatusColorRGB's colour (0 dark red, 1 green, 2 blue,
    // 3 black) in place of the (ok, active) pair.
    int rgb = -1;
};

// A text in the SetStatusColor pair's colour.
inline StatusText ColouredStatus(const QString& text, bool ok, bool active)
{
    return StatusText{text, true, ok, active};
}

// A text in one of SetStatusColorRGB's colours.
inline StatusText RgbStatus(const QString& text, int rgb)
{
    return StatusText{text, true, true, false, rgb};
}

// A text that leaves the label's colour as it is.
inline StatusText PlainStatus(const QString& text)
{
    return StatusText{text, false};
}

// The text, and the colour when the field has one; nothing for a null label.
void PaintStatusText(QLabel* label, const StatusText& field);

// The text in the SetStatusColor pair's colour.
inline void PaintColouredStatus(QLabel* label, const QString& text, bool ok, bool active)
{
    PaintStatusText(label, ColouredStatus(text, ok, active));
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
    int colour = kStatusKeepColour; // a StatusColour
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
inline void PaintStatus(QLabel* label, const QString& text, int colour = kStatusKeepColour)
{
    PaintStatusRow(StatusRow{label, text, colour});
}
