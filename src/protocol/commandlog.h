#pragma once

#include <QString>

#include <mutex>
#include <vector>

#include "base/vyrtypes.h"

// One event of the command log: a frame sent or a response header received.
// Kept as it happened; its two lines are formatted only when the log is read.
struct CCommandLogEvent
{
    int64 mStamp = 0;  // milliseconds, already counted from the protocol's time base
    int32 mResult = 0; // responses only
    uint8 mCode = 0;
    bool mResponse = false;
};

// The HTML line and the tab-separated text line of one event, appended to
// whichever of the two is given.
void AppendCommandLogLines(const CCommandLogEvent& event, QString* html, QString* text);

// Who keeps the protocol's command log. The protocol asks before it takes a
// time stamp, so a log nobody keeps costs nothing.
class CCommandLogSinkIF
{
public:
    virtual ~CCommandLogSinkIF() = default;
    virtual bool IsKeepingCommandLog() const = 0;
    virtual void KeepCommandLogEvent(const CCommandLogEvent& event) = 0;
};

// The command log's events and its two texts. Events arrive from whichever
// thread runs the commands; each text is brought up to date when it is read,
// so a transfer's thousands of lines cost nothing until a dump asks for them.
class CCommandLog
{
public:
    enum class Kind
    {
        kHtml,
        kText,
    };

    void Append(const CCommandLogEvent& event);
    void Clear();

    QString Read(Kind kind) const;
    bool IsEmpty(Kind kind) const;
    // Replaces one text; the events so far count as part of it.
    void Write(Kind kind, const QString& value);

private:
    struct CText
    {
        QString mValue;
        size_t mFormattedEvents = 0;
    };

    // Callers hold mLock.
    CText& TextOf(Kind kind) const;
    void CatchUp(Kind kind) const;

    mutable std::mutex mLock;
    std::vector<CCommandLogEvent> mEvents;
    mutable CText mHtml;
    mutable CText mText;
};

// One of the command log's texts, read and assigned like the string it
// stands for.
class CCommandLogText
{
public:
    CCommandLogText(CCommandLog& log, CCommandLog::Kind kind) : mLog(log), mKind(kind) {}
    CCommandLogText(const CCommandLogText&) = delete;
    CCommandLogText& operator=(const CCommandLogText&) = delete;

    QString toString() const { return mLog.Read(mKind); }
    operator QString() const { return toString(); }
    bool isEmpty() const { return mLog.IsEmpty(mKind); }
    CCommandLogText& operator=(const QString& value)
    {
        mLog.Write(mKind, value);
        return *this;
    }

private:
    CCommandLog& mLog;
    const CCommandLog::Kind mKind;
};
