/*
 * Turns small integer status codes into fixed display texts, by switch or by table. The functions
 * share no changeable state and none calls another, so the order of calls does not matter. A code
 * that has no entry ends in a fallback text, or in an empty string for the line rate, so each
 * caller gets a valid QString whatever the converter reports.
 */
#include "models/common/hdrtexts.h"

QString SdiInHdrText(int color, int eotf, bool standardDefinition)
{
    QString text;
    switch (eotf)
    {
    case 0:
        text = QStringLiteral("SDR / ");
        break;
    case 1:
        text = QStringLiteral("HLG / ");
        break;
    case 2:
        text = QStringLiteral("PQ / ");
        break;
    default:
        text = QStringLiteral("Unk / ");
        break;
    }
    // Code 3 has no case and falls to the default, so eotf 1 with color 3 reads "HLG / Unk".
    switch (color)
    {
    case 0:
        text += standardDefinition ? QStringLiteral("BT.601") : QStringLiteral("BT.709");
        break;
    case 1:
        text += QStringLiteral("Color VANC Pkt");
        break;
    case 2:
        text += QStringLiteral("BT.2020");
        break;
    case 4:
        text += QStringLiteral("ICtCp");
        break;
    default:
        text += QStringLiteral("Unk");
        break;
    }
    return text;
}

QString HdmiModeText(bool hdmi20)
{
    return hdmi20 ? QStringLiteral("HDMI 2.0\n18 Gbps Max")
                  : QStringLiteral("HDMI 1.4\n10.2 Gbps Max");
}

QString HdmiLineRateCodeText(int code)
{
    static const char* const kTexts[17] = {
        "HDMI LR = NULL", "5G940000", "2G970000", "1G485000", "0G742500", "0G270000",
        "3G712500",       "1G856250", "0G928125", "0G337500", "4G455000", "2G227500",
        "1G113750",       "0G405000", "0G556875", "0G540000", "0G250000"};
    // The limit must follow the table's 17 entries: 16 still reads "0G250000", while 17 and -1
    // return before they can index past it.
    if (code < 0 || code > 16)
        return QString();
    return QLatin1String(kTexts[code]);
}

QString HdmiOutEotfText(int eotfStatus)
{
    static const char* const kTexts[] = {"SDR", "HDR", "PQ", "HLG"};
    return eotfStatus >= 0 && eotfStatus <= 3 ? QLatin1String(kTexts[eotfStatus])
                                              : QStringLiteral("Reserved");
}

QString HdmiOutColorimetryText(int colorimetryStatus)
{
    switch (colorimetryStatus)
    {
    case 2:
        return QStringLiteral("BT.601");
    case 3:
        return QStringLiteral("BT.709");
    case 4:
        return QStringLiteral("BT.2020");
    case 6:
        return QStringLiteral("ICtCp");
    case 7:
        return QStringLiteral("Unk");
    }
    return QStringLiteral("No Data");
}
