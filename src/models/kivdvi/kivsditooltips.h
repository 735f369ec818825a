#pragma once

#include <QString>
#include <QStringList>

// The KIV-SDI's tooltips of the region-type items (kivsdiTTIn0 .. In4) and the
// output-fit items (kivsdiTTOut0 .. Out4). Thirteen of its nineteen entries are
// the rotating scan panels' own (the Auto type and fit, the fixed aspects and
// the fixed sizes); these six are this converter's wording: long lines whose
// breaks were dropped, so that a few words run together. They are shown as
// the converter's users know them, word for word.
extern const QString kivsdiTTIn1, kivsdiTTIn2;
extern const QString kivsdiTTOut1, kivsdiTTOut2, kivsdiTTOut3, kivsdiTTOut4;

// The family's five region-type tooltips, in item order, with the KIV-SDI's
// own in their places; likewise the five output-fit tooltips.
QStringList KivSdiRegionTypeToolTips(QStringList familyTips);
QStringList KivSdiFitToolTips(QStringList familyTips);
