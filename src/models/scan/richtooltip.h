#pragma once

#include <QString>
#include <QStringList>

// A tooltip as the rich-text document Qt Designer writes: one paragraph per
// line, in the panels' small font. In a line, **text** is a bold run and
// __text__ an underlined one; an empty line is an empty paragraph.
QString RichToolTip(const QStringList& lines);
