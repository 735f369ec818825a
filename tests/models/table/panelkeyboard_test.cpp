// Every panel of the program's table as a keyboard user and a manufacturing
// user meet it: in end-user and developer runs Tab walks from the port box
// through the tab bar and every control of each page and back, and the Info
// fields that can be edited look like it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSet>
#include <QTabBar>
#include <QTabWidget>

#include <memory>

#include "app/modelpanel.h"
#include "apphelpers.h"
#include "blockrig.h"
#include "models/modelpanels.h"
#include "platform/runmode.h"
#include "simseriallink.h"
#include "simwindow.h"
#include "widgets/vyrcombobox.h"

namespace
{
class PanelTableRig : public ::testing::Test
{
protected:
    ~PanelTableRig() override
    {
        mWindow.reset();
        sUserRunMode = mSavedRunMode;
    }

    // The window with every panel, shown, over a converter never discovered.
    void Open(UserRunMode mode)
    {
        EnsureApp();
        ClearPreferences();
        sUserRunMode = mode;
        CSimWindowSetup setup;
        setup.resources = ProgramResources();
        setup.discoverAtStart = false;
        setup.makeLink = [this] { return new CSimSerialLink(mIdle); };
        mWindow = OpenSimWindow(ModelPanels(), setup);
        mWindow->show();
        QApplication::setActiveWindow(mWindow.get());
        QCoreApplication::processEvents();
    }

    // The panel of id shown with its controls on, as after a connection.
    ModelPanel* Show(ModuleTypeID id)
    {
        mWindow->SelectDeviceUi(id);
        ModelPanel* panel = mWindow->PanelFor(id);
        panel->SetEnableState(true, true);
        QCoreApplication::processEvents();
        return panel;
    }

    CSimConverter mIdle;
    std::unique_ptr<MainWindow> mWindow;
    UserRunMode mSavedRunMode = sUserRunMode;
};

QWidget* PressTab()
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t"));
    QApplication::sendEvent(QApplication::focusWidget(), &press);
    QCoreApplication::processEvents();
    return QApplication::focusWidget();
}

bool Usable(const QWidget* widget)
{
    return widget->isVisible() && widget->isEnabled() && (widget->focusPolicy() & Qt::TabFocus) &&
           !widget->focusProxy();
}
} // namespace

TEST_F(PanelTableRig, TabWalksEveryPageOfEveryPanelAndBackToThePortBox)
{
    for (const UserRunMode mode : {kEndUserMode, kDeveloperMode})
    {
        SCOPED_TRACE(mode);
        Open(mode);
        QWidget* portBox = CWindowProbe(*mWindow).GlobalDeviceComboBox();
        for (const ModelPanelRow& row : ModelPanels())
        {
            SCOPED_TRACE(row.container);
            ModelPanel* panel = Show(row.ids.front());
            QTabWidget* tabs = panel->Common().mGroupBox;
            ASSERT_NE(tabs, nullptr);
            for (int page = 0; page < tabs->count(); ++page)
            {
                SCOPED_TRACE(tabs->tabText(page).toStdString());
                tabs->setCurrentIndex(page);
                portBox->setFocus(Qt::OtherFocusReason);
                QCoreApplication::processEvents();
                ASSERT_EQ(QApplication::focusWidget(), portBox);
                QSet<QWidget*> reached{portBox};
                bool back = false;
                for (int i = 0; i < 400 && !back; ++i)
                {
                    QWidget* next = PressTab();
                    ASSERT_NE(next, nullptr);
                    back = next == portBox;
                    reached.insert(next);
                }
                EXPECT_TRUE(back) << "Tab never comes back to the port box";
                EXPECT_TRUE(reached.contains(tabs->tabBar()));
                for (QWidget* control : tabs->currentWidget()->findChildren<QWidget*>())
                {
                    if (Usable(control))
                    {
                        EXPECT_TRUE(reached.contains(control))
                            << "not reached: " << control->objectName().toStdString();
                    }
                }
            }
        }
    }
}

// In manufacturing mode the type, assembly and serial number can be edited:
// they look like the name field, not like the read-only fields they are
// below it.
TEST_F(PanelTableRig, EditableInfoFieldsLookEditable)
{
    Open(kManufacturingMode);
    for (const ModelPanelRow& row : ModelPanels())
    {
        SCOPED_TRACE(row.container);
        const ModelPanel::CommonWidgets& w = Show(row.ids.front())->Common();
        ASSERT_NE(w.mInfoNameLineEdit, nullptr);
        const auto backdrop = [](QLineEdit* edit)
        {
            edit->clear();
            const QImage shot = edit->grab().toImage();
            return shot.pixelColor(shot.width() / 2, shot.height() / 2);
        };
        for (int page = 0; page < w.mGroupBox->count(); ++page)
            if (w.mGroupBox->widget(page)->isAncestorOf(w.mInfoNameLineEdit))
                w.mGroupBox->setCurrentIndex(page);
        QCoreApplication::processEvents();
        const QColor editable = backdrop(w.mInfoNameLineEdit);
        for (QLineEdit* edit : {w.mInfoTypeLineEdit, w.mInfoAssemblyLineEdit, w.mInfoSnLineEdit})
        {
            ASSERT_NE(edit, nullptr);
            SCOPED_TRACE(edit->objectName().toStdString());
            EXPECT_FALSE(edit->isReadOnly());
            EXPECT_EQ(backdrop(edit).name(), editable.name());
        }
    }
}
