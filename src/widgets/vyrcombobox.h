#pragma once

#include <QComboBox>

// The combo box of every form: its size hints are its present size, so that
// the fixed-geometry forms never grow or shrink with the items.
class VyrComboBox : public QComboBox
{
    Q_OBJECT

public:
    explicit VyrComboBox(QWidget* parent = nullptr);
    ~VyrComboBox() override;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
};
