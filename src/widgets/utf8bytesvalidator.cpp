#include "widgets/utf8bytesvalidator.h"

namespace
{
// The length in UTF-16 units of the character that ends just before end:
// two for a surrogate pair, else one.
int UnitsBefore(const QString& text, int end)
{
    return end > 1 && text.at(end - 1).isLowSurrogate() && text.at(end - 2).isHighSurrogate() ? 2
                                                                                              : 1;
}

// The same for the character that starts at start.
int UnitsAt(const QString& text, int start)
{
    return start + 1 < text.size() && text.at(start).isHighSurrogate() &&
                   text.at(start + 1).isLowSurrogate()
               ? 2
               : 1;
}

// The bytes of text's UTF-8 form from start, count units long: counted as
// the field's writer counts them.
int Utf8Bytes(const QString& text, int start = 0, int count = -1)
{
    return text.mid(start, count).toUtf8().size();
}
} // namespace

Utf8BytesValidator::Utf8BytesValidator(int bytes, QObject* parent)
    : QValidator(parent), mBytes(bytes)
{
}

int Utf8BytesValidator::FittingLength(const QString& text, int bytes)
{
    int used = 0;
    int i = 0;
    while (i < text.size())
    {
        const int units = UnitsAt(text, i);
        used += Utf8Bytes(text, i, units);
        if (used > bytes)
            break;
        i += units;
    }
    return i;
}

QValidator::State Utf8BytesValidator::validate(QString& input, int& pos) const
{
    int excess = Utf8Bytes(input) - mBytes;
    if (excess <= 0)
        return Acceptable;
    emit Cut();
    // What was typed or pasted ends at the cursor: its last characters go,
    // as many as do not fit. What the edit held before it fitted.
    const int end = qBound(0, pos, input.size());
    int start = end;
    while (excess > 0 && start > 0)
    {
        const int units = UnitsBefore(input, start);
        start -= units;
        excess -= Utf8Bytes(input, start, units);
    }
    input.remove(start, end - start);
    pos = start;
    // Nothing before the cursor to take: the start of the text is kept.
    if (excess > 0)
    {
        input.truncate(FittingLength(input, mBytes));
        pos = qMin(pos, input.size());
    }
    return Acceptable;
}
