#pragma once

#include <QValidator>

// Keeps a line edit's text to what a fixed-width text field of the
// converter holds: at most so many bytes of its UTF-8 form. What is typed or
// pasted beyond that is cut at a whole character, as the converter's field
// is written, so that the edit shows what the converter will keep. A text
// set whole (a refresh, a recall) keeps the start that fits.
class Utf8BytesValidator : public QValidator
{
    Q_OBJECT

public:
    explicit Utf8BytesValidator(int bytes, QObject* parent = nullptr);

    int Bytes() const { return mBytes; }
    void SetBytes(int bytes) { mBytes = bytes; }

    State validate(QString& input, int& pos) const override;

    // The length in UTF-16 units of the longest start of text whose UTF-8
    // form fits bytes and ends on a whole character.
    static int FittingLength(const QString& text, int bytes);

signals:
    // validate cut what did not fit.
    void Cut() const;

private:
    int mBytes;
};
