#pragma once

// What a label, a message box or a tool tip puts on the screen, read back as
// text: Qt lays a text out as rich text when told to, or, left to itself,
// when the text looks like markup.

#include <QAbstractTextDocumentLayout>
#include <QLabel>
#include <QString>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

inline QString ShownText(const QString& text, Qt::TextFormat format = Qt::AutoText)
{
    const bool rich =
        format == Qt::RichText || (format == Qt::AutoText && Qt::mightBeRichText(text));
    if (!rich)
        return text;
    QTextDocument document;
    document.setHtml(text);
    return document.toPlainText();
}

// Whether a label shows all of its text as it paints it: no line runs past
// its edge and every line fits its height. A label lays its text out in a
// document of its own when the text is rich or selectable, and otherwise
// draws it as QFontMetrics lays it out.
inline bool ShowsWholeText(QLabel& label, QString* why)
{
    label.grab(); // painted once, as the screen shows it
    const QRect room = label.contentsRect();
    if (const QTextDocument* document = label.findChild<QTextDocument*>())
    {
        for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
            for (int i = 0; i < block.layout()->lineCount(); ++i)
            {
                const qreal width = block.layout()->lineAt(i).naturalTextWidth();
                if (width > room.width())
                {
                    *why = QStringLiteral("a line of %1 px in %2 px").arg(width).arg(room.width());
                    return false;
                }
            }
        if (document->size().height() > room.height())
        {
            *why = QStringLiteral("%1 px of lines in %2 px")
                       .arg(document->size().height())
                       .arg(room.height());
            return false;
        }
        return true;
    }
    const int flags = int(label.alignment()) | (label.wordWrap() ? Qt::TextWordWrap : 0);
    const QRect used = label.fontMetrics().boundingRect(room, flags, label.text());
    if (used.width() > room.width() || used.height() > room.height())
    {
        *why = QStringLiteral("%1 x %2 px of text in %3 x %4 px")
                   .arg(used.width())
                   .arg(used.height())
                   .arg(room.width())
                   .arg(room.height());
        return false;
    }
    return true;
}
