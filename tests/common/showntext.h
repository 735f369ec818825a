#pragma once

// What a label, a message box or a tool tip puts on the screen, read back as
// text: Qt lays a text out as rich text when told to, or, left to itself,
// when the text looks like markup.

#include <QString>
#include <QTextDocument>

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
