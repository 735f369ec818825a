#pragma once

#include <QPixmap>

#include <utility>
#include <vector>

class QLabel;

// The LEDs over a converter's picture. The forms draw every LED unlit; the
// status pass lights them. While the converter's status is not current they
// are unlit again, so that none shows an old state as the converter's.
class StatusLeds
{
public:
    // The LEDs as the form draws them: to be added before the status lights
    // them. A null label is skipped, so one list serves forms that lack some.
    void Add(const std::vector<QLabel*>& leds);
    // While show is false every LED is unlit; once it is true, the status
    // pass lights them.
    void PutOutUnless(bool show) const;

private:
    std::vector<std::pair<QLabel*, QPixmap>> mUnlit;
};
