/*
 * Turns command-log events into an HTML line and a tab-separated text line, and keeps the events
 * with both texts. Append only stores an event under the lock; Read formats whatever its text has
 * not yet taken in. Each text has its own count of formatted events, so one can lag behind the
 * other.
 */
#include "protocol/commandlog.h"

#include "protocol/commprotocol.h"

namespace
{
// The text line's columns are padded on the right and never cut.
void AppendPadded(QString& out, const QString& field, int width)
{
    // A field as wide as its column or wider gets no spaces, so the caller's tab alone keeps it
    // apart from the next.
    out += field;
    for (int n = field.size(); n < width; ++n)
        out += QLatin1Char(' ');
}
} // namespace

void AppendCommandLogLines(const CCommandLogEvent& event, QString* html, QString* text)
{
    const QString stamp = QString::number(event.mStamp) + QLatin1String("ms");
    const QString code = QLatin1String("0x") + QString::number(event.mCode, 16);
    const QString name = CCommProtocol::CommandCodeName(event.mCode);
    const QString result = event.mResponse ? QString::number(event.mResult) : QString();
    const QString resultName =
        event.mResponse ? CCommProtocol::ResultCodeName(event.mResult) : QString();

    if (html)
    {
        *html += event.mResponse ? QLatin1String("<span class=\"response\"><span class=\"ts\">")
                                 : QLatin1String("<span class=\"cmd\"><span class=\"ts\">");
        *html += stamp;
        *html += QLatin1String("</span><span class=\"cmdCode\">");
        *html += code;
        *html += QLatin1String("</span><span class=\"cmdStr\">");
        *html += name.toHtmlEscaped();
        // A sent frame's line ends after its name; only a response has the two result fields.
        if (event.mResponse)
        {
            *html += QLatin1String("</span><span class=\"resCode\">");
            *html += result;
            *html += QLatin1String("</span><span class=\"resStr\">");
            *html += resultName.toHtmlEscaped();
        }
        *html += QLatin1String("</span></span><br/>");
    }
    if (text)
    {
        // A stamp of 1234 becomes "1234ms", then four spaces and the tab.
        AppendPadded(*text, stamp, 10);
        *text += QLatin1Char('\t');
        AppendPadded(*text, code, 10);
        *text += QLatin1Char('\t');
        AppendPadded(*text, name, 40);
        if (event.mResponse)
        {
            *text += QLatin1Char('\t');
            AppendPadded(*text, result, 10);
            *text += QLatin1Char('\t');
            *text += resultName;
        }
        *text += QLatin1Char('\n');
    }
}

void CCommandLog::Append(const CCommandLogEvent& event)
{
    std::lock_guard<std::mutex> hold(mLock);
    mEvents.push_back(event);
}

void CCommandLog::Clear()
{
    std::lock_guard<std::mutex> hold(mLock);
    mEvents.clear();
    // The counts must fall to zero with the events: a count of 5 left behind would make CatchUp
    // skip the next five.
    mHtml = CText();
    mText = CText();
}

CCommandLog::CText& CCommandLog::TextOf(Kind kind) const
{
    return kind == Kind::kHtml ? mHtml : mText;
}

void CCommandLog::CatchUp(Kind kind) const
{
    CText& text = TextOf(kind);
    QString* html = kind == Kind::kHtml ? &text.mValue : nullptr;
    QString* plain = kind == Kind::kText ? &text.mValue : nullptr;
    // With five events stored and three formatted, this appends events 3 and 4.
    for (; text.mFormattedEvents < mEvents.size(); ++text.mFormattedEvents)
        AppendCommandLogLines(mEvents[text.mFormattedEvents], html, plain);
}

QString CCommandLog::Read(Kind kind) const
{
    std::lock_guard<std::mutex> hold(mLock);
    CatchUp(kind);
    return TextOf(kind).mValue;
}

bool CCommandLog::IsEmpty(Kind kind) const
{
    std::lock_guard<std::mutex> hold(mLock);
    const CText& text = TextOf(kind);
    // Answers without formatting: an event still waiting counts as text.
    return text.mValue.isEmpty() && text.mFormattedEvents == mEvents.size();
}

void CCommandLog::Write(Kind kind, const QString& value)
{
    std::lock_guard<std::mutex> hold(mLock);
    CText& text = TextOf(kind);
    text.mValue = value;
    // Earlier events are never appended after value; later ones are.
    text.mFormattedEvents = mEvents.size();
}
