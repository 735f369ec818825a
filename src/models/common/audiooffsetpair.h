#pragma once

#include <QObject>

#include <functional>

class QDoubleSpinBox;
class QSlider;
class QTimer;

// The audio-offset slider (sixteenths of a frame) and spin box (frames) of
// the HDMI-output panels, kept in step. A user's move is held to the
// model's range, shown on both controls, stored, and written by the panel's
// debounce timer a pause after the last move (2000 ms unless the panel sets
// another), so dragging sends one block.
class AudioOffsetPair : public QObject
{
    Q_OBJECT

public:
    static constexpr int kDebounceMs = 2000;

    // store gets the held value; it returns false when there is nothing to
    // store it in (no converter), and the move is then ignored. debounce is
    // the panel's config timer, which the panel connects to its block write.
    AudioOffsetPair(QSlider* slider, QDoubleSpinBox* spinBox, QTimer* debounce,
                    std::function<bool(int)> store, QObject* parent);

    // -13..112 on the PAV-4K family, 0..112 on the PAV-PLUS family, -13..1600 on the PAV-12G.
    void SetRange(int minimum, int maximum);
    // The pause after the last move before the debounce timer writes the block.
    void SetDebounceMs(int milliseconds) { mDebounceMs = milliseconds; }

    // The refresh: the block's value onto both controls, signals not blocked,
    // so a slider that moves runs its handler (and the block is written once
    // more after the debounce).
    void Show(int sixteenths);

    // The two handlers, connected to valueChanged of each control.
    void SliderMoved(int value);
    void SpinBoxChanged(double frames);

private:
    void Apply(int value, bool fromSlider);

    QSlider* mSlider;
    QDoubleSpinBox* mSpinBox;
    QTimer* mDebounce;
    std::function<bool(int)> mStore;
    int mMinimum = -13;
    int mMaximum = 112;
    int mDebounceMs = kDebounceMs;
};
