#pragma once

// The protocol's traces (the vyr.protocol category at debug level), turned on
// and kept while it lives, with nothing of them on stderr.

#include <QLoggingCategory>
#include <QString>
#include <QStringList>

class CProtocolTrace
{
public:
    CProtocolTrace()
    {
        Lines().clear();
        QLoggingCategory::setFilterRules(QStringLiteral("vyr.protocol.debug=true"));
        mPrevious = qInstallMessageHandler(
            [](QtMsgType, const QMessageLogContext& context, const QString& text)
            {
                if (QLatin1String(context.category) == QLatin1String("vyr.protocol"))
                    Lines() << text;
            });
    }
    ~CProtocolTrace()
    {
        qInstallMessageHandler(mPrevious);
        QLoggingCategory::setFilterRules(QString());
    }
    CProtocolTrace(const CProtocolTrace&) = delete;
    CProtocolTrace& operator=(const CProtocolTrace&) = delete;

    // Whether a line so far holds text.
    bool Has(const QString& text) const
    {
        for (const QString& line : Lines())
            if (line.contains(text))
                return true;
        return false;
    }
    QString All() const { return Lines().join(QLatin1Char('\n')); }

private:
    static QStringList& Lines()
    {
        static QStringList lines;
        return lines;
    }
    QtMessageHandler mPrevious = nullptr;
};
