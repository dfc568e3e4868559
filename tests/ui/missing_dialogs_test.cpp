// missing_dialogs_test.cpp: the program without its dialog templates reports each failure in a "System Error" box.
#include "run.h"
#include "swr_abou.h"
#include "velmora.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

namespace {

struct Shown {
    std::string Caption, Text;
    QMessageBox::Icon Icon = QMessageBox::NoIcon;
    Qt::WindowModality Modality = Qt::NonModal;
};

/* Acknowledges the next message box, noting what it showed. */
void AcknowledgeNextBox(Shown &Box)
{
    QTimer::singleShot(0, [&Box] {
        auto *lpBox = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        ASSERT_NE(nullptr, lpBox);
        Box = {lpBox->windowTitle().toStdString(), lpBox->text().toStdString(), lpBox->icon(), lpBox->windowModality()};
        lpBox->defaultButton()->click();
    });
}

TEST(MissingDialogs, WithoutItsMainDialogTheProgramSaysSoAndReturnsZero)
{
    int nLive = Win16LiveProcInstances();
    Shown Box;
    AcknowledgeNextBox(Box);
    char szCommandLine[] = "";
    EXPECT_EQ(0, WinMain(win16::ProgramInstance(), 0, szCommandLine, SW_SHOWNORMAL));
    EXPECT_EQ("System Error", Box.Caption);
    EXPECT_EQ("Unable to display main dialog", Box.Text);
    EXPECT_EQ(QMessageBox::NoIcon, Box.Icon);
    EXPECT_EQ(nLive, Win16LiveProcInstances());
}

TEST(MissingDialogs, WithoutItsTemplateTheAboutBoxSaysSoAndReturnsZero)
{
    int nLive = Win16LiveProcInstances();
    hInst = win16::ProgramInstance();
    Shown Box;
    AcknowledgeNextBox(Box);
    EXPECT_EQ(0, fnswr_about(0));
    EXPECT_EQ("System Error", Box.Caption);
    EXPECT_EQ("Unable to display dialog", Box.Text);
    EXPECT_EQ(QMessageBox::Critical, Box.Icon);
    EXPECT_EQ(Qt::ApplicationModal, Box.Modality) << "system modal";
    EXPECT_EQ(nLive, Win16LiveProcInstances());
}

} // namespace
