#pragma once

#include <QString>
#include <QStringList>

// The KIV-SDI's tooltips of the region-type items (kivsdiTTIn0 .. In4) and the
// output-fit items (kivsdiTTOut0 .. Out4). Thirteen of its nineteen entries are
// the rotating scan panels' own (the Auto type and fit, the fixed aspects and
// the fixed sizes); these six are this converter's own wording in long lines,
// a few words run together where a line break was dropped. They are kept
// word for word.
extern const QString kivsdiTTIn1, kivsdiTTIn2;
extern const QString kivsdiTTOut1, kivsdiTTOut2, kivsdiTTOut3, kivsdiTTOut4;

// The family's five region-type tooltips, in item order, with the KIV-SDI's
// own in their places; likewise the five output-fit tooltips.
QStringList KivSdiRegionTypeToolTips(QStringList familyTips);
QStringList KivSdiFitToolTips(QStringList familyTips);
