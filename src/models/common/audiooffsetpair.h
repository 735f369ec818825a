#pragma once

#include <QObject>

#include <functional>

class QDoubleSpinBox;
class QSlider;

// The audio-offset slider (sixteenths of a frame) and spin box (frames) of
// the HDMI-output panels, kept in step. A user's move is held to the
// model's range, shown on both controls, stored, and written by the panel's
// pending write a pause after the last move, so dragging sends one block.
class AudioOffsetPair : public QObject
{
    Q_OBJECT

public:
    // store gets the held value; it returns false when the value was not
    // stored (no converter, or one that did not take it), and the move goes
    // no further. Once a value is stored, startConfigTimer (re)starts the
    // pause of the panel's pending write (ModelPanel::PendingWrite::Start),
    // the one that writes its other delayed changes too.
    AudioOffsetPair(QSlider* slider, QDoubleSpinBox* spinBox, std::function<bool(int)> store,
                    std::function<void()> startConfigTimer, QObject* parent);

    // -13..112 on the PAV-4K family, 0..112 on the PAV-PLUS family, -13..1600 on the PAV-12G.
    void SetRange(int minimum, int maximum);

    // The refresh: the block's value onto both controls, signals not blocked,
    // so a slider that moves runs its handler: store and startConfigTimer are
    // called, and the panel may write the block once more after the pause.
    void Show(int sixteenths);

    // The two handlers, connected to valueChanged of each control.
    void SliderMoved(int value);
    void SpinBoxChanged(double frames);

private:
    void Apply(int value, bool fromSlider);

    QSlider* mSlider;
    QDoubleSpinBox* mSpinBox;
    std::function<bool(int)> mStore;
    std::function<void()> mStartConfigTimer;
    int mMinimum = -13;
    int mMaximum = 112;
};
