/*
 * Answers both size hints from the widget's current geometry.
 */
#include "widgets/vyrcombobox.h"

VyrComboBox::VyrComboBox(QWidget* parent) : QComboBox(parent) {}

VyrComboBox::~VyrComboBox() = default;

QSize VyrComboBox::sizeHint() const
{
    return minimumSizeHint();
}

QSize VyrComboBox::minimumSizeHint() const
{
    // QComboBox's own hint would measure the items.
    return size();
}
