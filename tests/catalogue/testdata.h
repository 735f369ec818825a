#pragma once

#include <QByteArray>
#include <QString>

// Files under tests/data; CTest points VYR_TEST_DATA at it.
inline QString TestDataRoot()
{
    const QByteArray root = qgetenv("VYR_TEST_DATA");
    return root.isEmpty() ? QStringLiteral(VYR_SOURCE_TEST_DATA) : QString::fromLocal8Bit(root);
}

inline QString TestData(const QString& relative)
{
    return TestDataRoot() + QLatin1Char('/') + relative;
}

#include <ostream>

// Readable failure messages for texts.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}
