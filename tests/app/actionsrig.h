#pragma once

// The shell rig with the window's dialogs, message boxes and document opener
// replaced by a recorder, and the PAV-3G's real panel and block on demand.

#include "shellrig.h"

#include <QStringList>
#include <QUrl>

#include <utility>

#include "models/pav3g/pav3gblock.h"
#include "models/pav3g/pav3gpanel.h"

// What the window asked of the desktop, and what the file dialogs answer.
struct CDesktopLog
{
    QString openAnswer; // empty: the dialog was cancelled
    QString saveAnswer;
    int openAsked = 0;
    int saveAsked = 0;
    QString saveStart;
    QStringList warnings;
    QStringList questions;   // asked with Apply and Cancel
    bool applyAnswer = true; // their answer
    QString infoTitle;       // of an information box or About
    QString infoText;
    QList<QUrl> opened;
    bool openerWorks = true;
};

class ActionsRig : public ShellRig
{
protected:
    // The PAV-3G with its own panel, and with its block unless told otherwise.
    static ModelPanelTable Pav3gTable(bool withBlock = true)
    {
        ModelPanelTable table;
        table.push_back(withBlock
                            ? MakeModelPanelRow<Pav3gPanel, CPav>({kPav3GModuleType}, "mPavWidget")
                            : MakeModelPanelRow<Pav3gPanel>({kPav3GModuleType}, "mPavWidget"));
        return table;
    }

    void StartActions(ModelPanelTable table = Pav3gTable(), bool discover = true)
    {
        Start(std::move(table), discover);
        RecordDesktop();
    }

    // Not connected, with resources as the resource folder.
    void StartWithResources(const QString& resources)
    {
        CSimWindowSetup setup;
        setup.resources = resources;
        setup.font = kTestHostFont;
        setup.makeLink = [this] { return mLink = new CGatedLink(mConverter, 1, 0); };
        setup.discoverAtStart = false;
        setup.host = &mHost;
        mWindow = OpenSimWindow(RigTable(), setup);
        RecordDesktop();
    }

    void RecordDesktop()
    {
        MainWindow::Desktop desktop;
        desktop.getOpenFileName = [this](QWidget*, const QString&, const QString&)
        {
            ++mLog.openAsked;
            return mLog.openAnswer;
        };
        desktop.getSaveFileName = [this](QWidget*, const QString&, const QString& dir)
        {
            ++mLog.saveAsked;
            mLog.saveStart = dir;
            return mLog.saveAnswer;
        };
        desktop.warning = [this](QWidget*, const QString& title, const QString& text)
        {
            EXPECT_EQ(title, QStringLiteral("Vyr Trimdeck"));
            mLog.warnings << text;
        };
        desktop.information = [this](QWidget*, const QString& title, const QString& text)
        {
            mLog.infoTitle = title;
            mLog.infoText = text;
        };
        desktop.about = desktop.information;
        desktop.applyOrCancel = [this](QWidget*, const QString& title, const QString& text)
        {
            EXPECT_EQ(title, QStringLiteral("Vyr Trimdeck"));
            mLog.questions << text;
            return mLog.applyAnswer;
        };
        desktop.openUrl = [this](const QUrl& url)
        {
            mLog.opened << url;
            return mLog.openerWorks;
        };
        Probe().Desktop() = desktop;
    }

    // Every frame that writes the converter's settings or registers.
    size_t Writes() const
    {
        return Frames(SimCode::kWriteConfigData) + Frames(SimCode::kWriteDeviceDataImmediate) +
               Frames(SimCode::kWriteModuleName);
    }

    std::vector<uint8> Settings() const
    {
        const std::vector<uint8> block = mConverter.ConfigBlock(0, 0);
        return std::vector<uint8>(block.begin(), block.begin() + CPav::kBlockSize);
    }

    CDesktopLog mLog;
};
