/*
 * Stores a copy of each LED's pixmap when added and puts it back on request; adding a lit LED
 * would store its lit picture.
 */
#include "models/common/statusleds.h"

#include <QLabel>

#include "widgets/statuslabel.h"

void StatusLeds::Add(const std::vector<QLabel*>& leds)
{
    for (QLabel* led : leds)
        if (led)
            mUnlit.emplace_back(led, led->pixmap(Qt::ReturnByValue));
}

void StatusLeds::PutOutUnless(bool show) const
{
    if (show)
        return;
    for (const auto& [led, unlit] : mUnlit)
        SetPixmapIfChanged(led, unlit);
}
