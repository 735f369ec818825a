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
    // The other control shows the move before it is stored, so a report of
    // it names the value the user chose (a slider is said by its box).
    const int sliderBefore = mSlider->value();
    const double spinBoxBefore = mSpinBox->value();
    {
        const QSignalBlocker sliderBlock(mSlider);
        const QSignalBlocker spinBlock(mSpinBox);
        if (fromSlider)
            mSpinBox->setValue(held * 0.0625);
        else
            mSlider->setValue(held);
    }
    const bool stored = mStore(held);
    const QSignalBlocker sliderBlock(mSlider);
    const QSignalBlocker spinBlock(mSpinBox);
    if (!stored)
    {
        // The move goes no further: the other control shows again what it
        // did, unless the panel has shown the converter's value since.
        if (fromSlider && mSpinBox->value() == held * 0.0625)
            mSpinBox->setValue(spinBoxBefore);
        if (!fromSlider && mSlider->value() == held)
            mSlider->setValue(sliderBefore);
        return;
    }
    mSlider->setValue(held);
    mSpinBox->setValue(held * 0.0625);
    mStartConfigTimer();
}
