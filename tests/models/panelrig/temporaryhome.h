#pragma once

// A panel test whose HOME is a temporary folder holding the program's work
// folder "Vyr Trimdeck", for the pages that write files there (the command
// log dumps); HOME is put back after the test. ExpectCommandLogDumps is for
// panel tests only.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <QAbstractButton>

#include <functional>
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

    // The window's command log (htmlLog, and the text "0x80") dumped by
    // dump: the work folder's <stem>debug.html holds the page with the log
    // in its div, <stem>debug.txt the title line and the text.
    void ExpectCommandLogDumps(const char* stem, const QString& htmlLog,
                               const std::function<void()>& dump)
    {
        this->Probe().CmdEngine()->mHtmlLog = htmlLog;
        this->Probe().CmdEngine()->mTextLog = QStringLiteral("0x80\n");
        dump();
        const std::optional<QByteArray> html = WorkFile(QLatin1String(stem) + "debug.html");
        const std::optional<QByteArray> text = WorkFile(QLatin1String(stem) + "debug.txt");
        ASSERT_TRUE(html);
        ASSERT_TRUE(text);
        EXPECT_TRUE(html->startsWith("<!DOCTYPE html>"));
        EXPECT_TRUE(html->endsWith("<body><div>" + htmlLog.toUtf8() + "</div></body></html>"));
        EXPECT_EQ(*text, QByteArray("\t\tVyr Tovrex Debug\n0x80\n"));
    }
    // The same, dumped by a click on each of the two named buttons.
    void ExpectCommandLogDumps(const char* stem, const QString& htmlLog, const char* htmlButton,
                               const char* textButton)
    {
        ExpectCommandLogDumps(stem, htmlLog,
                              [&]
                              {
                                  for (const char* name : {htmlButton, textButton})
                                  {
                                      auto* button =
                                          qobject_cast<QAbstractButton*>(this->PanelWidget(name));
                                      ASSERT_NE(button, nullptr) << name;
                                      button->click();
                                  }
                              });
    }

    QTemporaryDir mHome;
    QByteArray mOldHome;
};
