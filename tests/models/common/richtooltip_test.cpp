// Rich tooltips: the bold and underlined runs as a lazy regular expression
// would mark them, without one.
#include <gtest/gtest.h>

#include <QRegularExpression>

#include "models/scan/richtooltip.h"

namespace
{
// The one paragraph of a one-line tooltip, between its <p ...> and </p>.
QString Paragraph(const QString& line)
{
    // With a single line there is one paragraph, so the first <p style and the last </p> enclose
    // it.
    const QString html = RichToolTip({line});
    // The search for the end of the tag starts at the paragraph, since earlier tags may end the
    // same way; the + 2 below skips the quote and the bracket.
    const int open = html.indexOf(QLatin1String("\">"), html.indexOf(QLatin1String("<p style")));
    const int close = html.lastIndexOf(QLatin1String("</p>"));
    return html.mid(open + 2, close - open - 2);
}

QString ByExpression(const QString& line)
{
    // Escaping comes first; done later it would also escape the span tags added below.
    QString html = line.toHtmlEscaped();
    // The run needs at least one character, so four asterisks stay as they are while five become a
    // bold asterisk. Bold goes before underline, which leaves an underlined run nested inside a
    // bold one.
    html.replace(QRegularExpression(QStringLiteral("\\*\\*(.+?)\\*\\*")),
                 QStringLiteral("<span style=\" font-weight:600;\">\\1</span>"));
    html.replace(QRegularExpression(QStringLiteral("__(.+?)__")),
                 QStringLiteral("<span style=\" text-decoration: underline;\">\\1</span>"));
    return html;
}
} // namespace

TEST(RichToolTip, RunsAreMarkedAsTheLazyExpressionMarksThem)
{
    // Includes unclosed marks, empty runs, nested marks and characters that HTML escapes, where a
    // hand-written scan could part from the expression.
    const char* const lines[] = {
        "plain text",
        "**Auto**",
        "a **bold** and __under__ line",
        "**one** **two**",
        "****",
        "*****",
        "** x",
        "x **",
        "__a__b__",
        "**__both__**",
        "<tag> & **\"quoted\"**",
        "**a*b**",
    };
    for (const char* line : lines)
        EXPECT_EQ(Paragraph(QString::fromUtf8(line)), ByExpression(QString::fromUtf8(line)))
            << line;
}

TEST(RichToolTip, EmptyLinesAreEmptyParagraphsAndTheLastClosesTheDocument)
{
    const QString html = RichToolTip({QStringLiteral("**Auto**"), QString()});
    EXPECT_TRUE(html.contains(QLatin1String("-qt-paragraph-type:empty;")));
    EXPECT_TRUE(html.endsWith(QLatin1String("</p></body></html>")));
    // The closing tags must come once, after the last line, and not after each line.
    EXPECT_EQ(html.count(QLatin1String("</body></html>")), 1);
}
