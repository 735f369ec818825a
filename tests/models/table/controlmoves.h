#pragma once

// A user's moves of a panel's controls, found on any model's form: what the
// all-model tests of the door use to change a setting without knowing the
// model.

#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>

#include <functional>
#include <string>
#include <vector>

#include "app/modelpanel.h"

// One control of a panel and how a user moves it away from what it shows.
struct CControlMove
{
    int page = -1; // the tab it stands on
    QWidget* control = nullptr;
    std::string name;

    explicit operator bool() const { return control != nullptr; }

    // Moves it once more: a spin box or slider a step (down at its top), a
    // combo box to its next item, a line edit's number up a little, as the
    // user's keys would.
    void Move(QTabWidget* tabs) const
    {
        if (tabs && page >= 0)
            tabs->setCurrentIndex(page);
        if (auto* spin = qobject_cast<QSpinBox*>(control))
            spin->stepBy(spin->value() < spin->maximum() ? 1 : -1);
        else if (auto* real = qobject_cast<QDoubleSpinBox*>(control))
            real->stepBy(real->value() < real->maximum() ? 1 : -1);
        else if (auto* slider = qobject_cast<QAbstractSlider*>(control))
            slider->triggerAction(slider->value() < slider->maximum()
                                      ? QAbstractSlider::SliderSingleStepAdd
                                      : QAbstractSlider::SliderSingleStepSub);
        else if (auto* combo = qobject_cast<QComboBox*>(control))
        {
            const int next = (combo->currentIndex() + 1) % combo->count();
            combo->setCurrentIndex(next);
            emit combo->activated(next);
        }
        else if (auto* edit = qobject_cast<QLineEdit*>(control))
        {
            bool number = false;
            const double value = edit->text().toDouble(&number);
            edit->setText(QString::number(number ? value + 0.001 : 0.3, 'f', 4));
            emit edit->textEdited(edit->text());
        }
    }

    // What it shows, to compare after a refresh.
    QString Shown() const
    {
        if (auto* spin = qobject_cast<QAbstractSpinBox*>(control))
            return spin->text();
        if (auto* slider = qobject_cast<QAbstractSlider*>(control))
            return QString::number(slider->value());
        if (auto* combo = qobject_cast<QComboBox*>(control))
            return QString::number(combo->currentIndex());
        if (auto* edit = qobject_cast<QLineEdit*>(control))
            return edit->text();
        return QString();
    }
};

// Every control of the panel a user can move, page by page: spin boxes and
// sliders first (the pausing kinds), then combo boxes, then line edits.
inline std::vector<CControlMove> MovableControls(const ModelPanel& panel)
{
    QTabWidget* tabs = panel.Common().mGroupBox;
    std::vector<CControlMove> found[3];
    const int pages = tabs ? tabs->count() : 0;
    for (int page = 0; page < pages; ++page)
    {
        QWidget* sheet = tabs->widget(page);
        for (QWidget* w : sheet->findChildren<QWidget*>())
        {
            if (!w->isEnabled() || !w->isVisibleTo(sheet) || w->objectName().isEmpty() ||
                w->objectName().startsWith(QLatin1String("qt_")))
                continue;
            int kind = -1;
            if (qobject_cast<QAbstractSpinBox*>(w) || qobject_cast<QAbstractSlider*>(w))
                kind = 0;
            else if (auto* combo = qobject_cast<QComboBox*>(w); combo && combo->count() > 1)
                kind = 1;
            else if (auto* edit = qobject_cast<QLineEdit*>(w);
                     edit && !edit->isReadOnly() && !qobject_cast<QAbstractSpinBox*>(w->parent()) &&
                     !qobject_cast<QComboBox*>(w->parent()))
                kind = 2;
            if (kind >= 0)
                found[kind].push_back(CControlMove{page, w, w->objectName().toStdString()});
        }
    }
    std::vector<CControlMove> all;
    for (const auto& kind : found)
        all.insert(all.end(), kind.begin(), kind.end());
    return all;
}

// Answers every modal box a move opens (a question, a warning) with its
// default refusal, so that a test never waits on one.
class CModalBoxCloser
{
public:
    CModalBoxCloser()
    {
        QObject::connect(&mTimer, &QTimer::timeout,
                         []
                         {
                             if (auto* box =
                                     qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                                 box->reject();
                         });
        mTimer.start(10);
    }

private:
    QTimer mTimer;
};
