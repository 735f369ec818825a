#include "widgets/plaintext.h"

#include <QEvent>
#include <QLabel>
#include <QTextDocument>
#include <QTextOption>

namespace
{
const char kBreakerName[] = "vyr_long_word_breaker";

// QLabel lays wrapped text out at word boundaries only, and does it again
// whenever it is resized or its text changes: a word longer than a line runs
// past the label's edge, where it is cut off. Before the label is painted or
// placed, its layout is brought up to date and then told to break such a
// word wherever it must.
class CLongWordBreaker : public QObject
{
public:
    explicit CLongWordBreaker(QLabel* label) : QObject(label), mLabel(label)
    {
        setObjectName(QLatin1String(kBreakerName));
        label->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != mLabel || !mLabel->wordWrap())
            return false;
        if (event->type() == QEvent::Paint)
            BreakLongWords();
        else if (event->type() == QEvent::Resize)
        {
            BreakLongWords();
            // Whoever placed the label counted the lines of a plain word wrap.
            const int needed = mLabel->heightForWidth(mLabel->width());
            if (needed > mLabel->minimumHeight())
                mLabel->setMinimumHeight(needed);
        }
        return false;
    }

private:
    void BreakLongWords() const
    {
        // Measuring the label lays its text out as the label would before a
        // paint: once, with its own wrap mode.
        mLabel->heightForWidth(mLabel->width());
        QTextDocument* document = mLabel->findChild<QTextDocument*>();
        if (!document)
            return;
        QTextOption option = document->defaultTextOption();
        if (option.wrapMode() == QTextOption::WrapAtWordBoundaryOrAnywhere)
            return;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        document->setDefaultTextOption(option);
    }

    QLabel* mLabel;
};
} // namespace

void MakePlainLabel(QLabel* label)
{
    if (!label)
        return;
    label->setTextFormat(Qt::PlainText);
    // Plain text that cannot be selected is drawn without a layout of the
    // label's own, which could not be told to break a long word.
    label->setTextInteractionFlags(label->textInteractionFlags() | Qt::TextSelectableByMouse);
    if (!label->findChild<QObject*>(QLatin1String(kBreakerName), Qt::FindDirectChildrenOnly))
        new CLongWordBreaker(label);
}

QString OneLineText(const QString& text)
{
    QString line;
    line.reserve(text.size());
    for (const QChar c : text)
    {
        const QChar::Category category = c.category();
        const bool breaks = category == QChar::Other_Control || category == QChar::Separator_Line ||
                            category == QChar::Separator_Paragraph;
        line.append(breaks ? QChar(' ') : c);
    }
    return line;
}

QString PlainToolTip(const QString& text)
{
    // Qt shows a tool tip as rich text when it looks like markup; else as
    // plain text, on lines as the text's own.
    if (!Qt::mightBeRichText(text))
        return text;
    return QStringLiteral("<p style='white-space:pre'>%1</p>").arg(text.toHtmlEscaped());
}

void MakePlainMessageBox(QMessageBox& box)
{
    box.setTextFormat(Qt::PlainText);
    MakePlainLabel(box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label")));
}

int ShowPlainMessageBox(QMessageBox::Icon icon, QWidget* parent, const QString& title,
                        const QString& text, QMessageBox::StandardButtons buttons,
                        QMessageBox::StandardButton defaultButton)
{
    QMessageBox box(icon, title, QString(), buttons, parent);
    MakePlainMessageBox(box);
    box.setText(text);
    box.setDefaultButton(defaultButton);
    return box.exec();
}
