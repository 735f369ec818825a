#include "models/common/audiooffsetpair.h"

#include <QDoubleSpinBox>
#include <QSignalBlocker>
#include <QSlider>

#include <algorithm>
#include <cmath>

AudioOffsetPair::AudioOffsetPair(QSlider* slider, QDoubleSpinBox* spinBox,
                                 std::function<bool(int)> store,
                                 std::function<void()> startConfigTimer, QObject* parent)
    : QObject(parent), mSlider(slider), mSpinBox(spinBox), mStore(std::move(store)),
      mStartConfigTimer(std::move(startConfigTimer))
{
    connect(mSlider, &QSlider::valueChanged, this, &AudioOffsetPair::SliderMoved);
    connect(mSpinBox, qOverload<double>(&QDoubleSpinBox::valueChanged), this,
            &AudioOffsetPair::SpinBoxChanged);
}

void AudioOffsetPair::SetRange(int minimum, int maximum)
{
    mMinimum = minimum;
    mMaximum = std::max(minimum, maximum);
}

void AudioOffsetPair::Show(int sixteenths)
{
    mSlider->setValue(sixteenths);
    mSpinBox->setValue(sixteenths * 0.0625);
}

void AudioOffsetPair::SliderMoved(int value)
{
    Apply(value, true);
}

void AudioOffsetPair::SpinBoxChanged(double frames)
{
    // The spin box reaches +-1000 frames; hold it before converting.
    const double sixteenths = std::floor(std::clamp(frames, -4096.0, 4096.0) * 16 + 0.5);
    Apply(int(sixteenths), false);
}

void AudioOffsetPair::Apply(int value, bool fromSlider)
{
    const int held = std::clamp(value, mMinimum, mMaximum);
    if (!mStore(held))
        return;
    if (fromSlider)
    {
        const QSignalBlocker sliderBlock(mSlider);
        mSlider->setValue(held);
        const QSignalBlocker spinBlock(mSpinBox);
        mSpinBox->setValue(held * 0.0625);
    }
    else
    {
        const QSignalBlocker spinBlock(mSpinBox);
        mSpinBox->setValue(held * 0.0625);
        const QSignalBlocker sliderBlock(mSlider);
        mSlider->setValue(held);
    }
    mStartConfigTimer();
}
