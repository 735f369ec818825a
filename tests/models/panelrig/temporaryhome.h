#pragma once

// A panel test whose HOME is a temporary folder holding the program's work
// folder "Vyr Trimdeck", for the pages that write files there (the command
// log dumps); HOME is put back after the test.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <optional>

template <class PanelTest> class WithTemporaryHome : public PanelTest
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(mHome.isValid());
        mOldHome = qgetenv("HOME");
        qputenv("HOME", mHome.path().toLocal8Bit());
        ASSERT_TRUE(QDir(mHome.path()).mkdir(QStringLiteral("Vyr Trimdeck")));
    }
    void TearDown() override { qputenv("HOME", mOldHome); }

    // The path of a file in the work folder.
    QString WorkPath(const QString& name) const
    {
        return mHome.filePath(QStringLiteral("Vyr Trimdeck/") + name);
    }
    // What a file in the work folder holds; nothing when it cannot be read.
    std::optional<QByteArray> WorkFile(const QString& name) const
    {
        QFile file(WorkPath(name));
        if (!file.open(QIODevice::ReadOnly))
            return std::nullopt;
        return file.readAll();
    }

    QTemporaryDir mHome;
    QByteArray mOldHome;
};
