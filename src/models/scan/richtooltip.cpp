/*
 * Converts plain lines with ** and __ markers into an HTML document for a tooltip, one paragraph
 * per line. RichToolTip writes the fixed header, passes each non-empty line through Runs and joins
 * the pieces with newlines. Runs escapes the line, then calls ReplaceRuns for bold and again for
 * underline.
 */
#include "models/scan/richtooltip.h"

namespace
{

const char kParagraphStyle[] = " margin-top:0px; margin-bottom:0px; margin-left:0px; "
                               "margin-right:0px; -qt-block-indent:0; text-indent:0px;";

// Every marker-text-marker stretch (text at least one character, the
// nearest closing marker) becomes open-text-close, as a lazy regular
// expression would have it. No QRegularExpression: the tooltips are built
// while static objects are made, before the application object, and the
// expression's per-thread storage made then outlives Qt's own at exit.
QString ReplaceRuns(const QString& text, const QString& marker, const QString& open,
                    const QString& close)
{
    QString out;
    int from = 0;
    int start = text.indexOf(marker);
    while (start >= 0)
    {
        // The extra 1 demands a character between the markers, so "****" comes out unchanged.
        const int end = text.indexOf(marker, start + marker.size() + 1);
        if (end < 0)
        {
            // An unclosed marker only moves the search on; from stays put, so the text is still
            // copied as it was.
            start = text.indexOf(marker, start + 1);
            continue;
        }
        out += text.mid(from, start - from) + open +
               text.mid(start + marker.size(), end - start - marker.size()) + close;
        from = end + marker.size();
        // Searching past the closing marker keeps it from opening the next stretch.
        start = text.indexOf(marker, from);
    }
    return out + text.mid(from);
}

QString Runs(const QString& line)
{
    // Escaping comes first: done later, it would also escape the span tags inserted here. It
    // leaves * and _ alone, so the markers survive it.
    const QString html = ReplaceRuns(line.toHtmlEscaped(), QStringLiteral("**"),
                                     QStringLiteral("<span style=\" font-weight:600;\">"),
                                     QStringLiteral("</span>"));
    return ReplaceRuns(html, QStringLiteral("__"),
                       QStringLiteral("<span style=\" text-decoration: underline;\">"),
                       QStringLiteral("</span>"));
}

} // namespace

QString RichToolTip(const QStringList& lines)
{
    QStringList out;
    out << QStringLiteral("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0//EN\" "
                          "\"http://www.w3.org/TR/REC-html40/strict.dtd\">")
        << QStringLiteral("<html><head><meta name=\"qrichtext\" content=\"1\" /><style "
                          "type=\"text/css\">")
        << QStringLiteral("p, li { white-space: pre-wrap; }")
        << QStringLiteral("</style></head><body style=\" font-family:'Lucida Grande'; "
                          "font-size:11pt; font-weight:400; font-style:normal;\">");
    for (int i = 0; i < lines.size(); ++i)
    {
        const QString& line = lines[i];
        // Style and text go into one arg call, which fills both places in a single pass, so a "%1"
        // in the line itself stays as written.
        QString paragraph = line.isEmpty()
                                ? QStringLiteral("<p style=\"-qt-paragraph-type:empty;%1\"></p>")
                                      .arg(QLatin1String(kParagraphStyle))
                                : QStringLiteral("<p style=\"%1\">%2</p>")
                                      .arg(QLatin1String(kParagraphStyle), Runs(line));
        // Appended to the last paragraph, so the join puts no newline before the closing tags.
        if (i == lines.size() - 1)
            paragraph += QStringLiteral("</body></html>");
        out << paragraph;
    }
    return out.join(QLatin1Char('\n'));
}
