#include "models/scan/richtooltip.h"

#include <QRegularExpression>

namespace
{

const char kParagraphStyle[] = " margin-top:0px; margin-bottom:0px; margin-left:0px; "
                               "margin-right:0px; -qt-block-indent:0; text-indent:0px;";

QString Runs(const QString& line)
{
    QString html = line.toHtmlEscaped();
    static const QRegularExpression bold(QStringLiteral("\\*\\*(.+?)\\*\\*"));
    static const QRegularExpression underline(QStringLiteral("__(.+?)__"));
    html.replace(bold, QStringLiteral("<span style=\" font-weight:600;\">\\1</span>"));
    html.replace(underline,
                 QStringLiteral("<span style=\" text-decoration: underline;\">\\1</span>"));
    return html;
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
        QString paragraph = line.isEmpty()
                                ? QStringLiteral("<p style=\"-qt-paragraph-type:empty;%1\"></p>")
                                      .arg(QLatin1String(kParagraphStyle))
                                : QStringLiteral("<p style=\"%1\">%2</p>")
                                      .arg(QLatin1String(kParagraphStyle), Runs(line));
        if (i == lines.size() - 1)
            paragraph += QStringLiteral("</body></html>");
        out << paragraph;
    }
    return out.join(QLatin1Char('\n'));
}
