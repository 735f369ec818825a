// A status row paints its text and its colour through the one status
// painter; a row that keeps its colour, or has no label, leaves the label as
// it is.

#include "apphelpers.h"
#include <QLabel>

#include <gtest/gtest.h>

#include "models/common/statustext.h"

namespace
{
TEST(StatusRows, EachRowPaintsItsTextAndNamedColour)
{
    EnsureApp();
    QLabel label;
    const struct
    {
        StatusColour colour;
        const char* sheet;
    } cases[] = {
        {kStatusDarkRed, "color: rgb(153,0,0)"}, {kStatusGreen, "color: green"},
        {kStatusBlue, "color: rgb(0,0,220)"},    {kStatusBlack, "color: black"},
        {kStatusWhite, "color: white"},
    };
    for (const auto& c : cases)
    {
        PaintStatusRows({{&label, QString::fromLatin1(c.sheet), c.colour}, {nullptr, "x"}});
        EXPECT_EQ(label.text(), QLatin1String(c.sheet));
        EXPECT_EQ(label.styleSheet(), QLatin1String(c.sheet));
    }

    PaintStatusText(&label, PlainStatus(QStringLiteral("kept")));
    EXPECT_EQ(label.text(), "kept");
    EXPECT_EQ(label.styleSheet(), "color: white");
}
} // namespace
