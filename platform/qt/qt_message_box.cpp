// qt_message_box.cpp: the window backend's message boxes, as the core decides them: a Qt message box with the core's buttons, mark and answers.
#include "qt_backend.h"

#include "qt_shared.h"

#include <QMessageBox>
#include <QPushButton>

namespace win16 {

namespace {

QMessageBox::Icon IconOfMark(MessageMark Mark)
{
    switch (Mark) {
    case MessageMark::Stop:
        return QMessageBox::Critical;
    case MessageMark::Question:
        return QMessageBox::Question;
    case MessageMark::Exclamation:
        return QMessageBox::Warning;
    case MessageMark::Information:
        return QMessageBox::Information;
    case MessageMark::None:
        break;
    }
    return QMessageBox::NoIcon;
}

} // namespace

/* The buttons stay in the order the core gives, left to right: all of one
   role, so that no platform's layout sorts them. */
int QtBackend::ShowMessageBox(HWND hOwner, const MessageBoxParams &Params)
{
    QWidget *lpOwner = WidgetOf(hOwner);
    QMessageBox Box(IconOfMark(Params.Mark), FromUtf8(Params.Caption), FromUtf8(Params.Text), QMessageBox::NoButton,
                    lpOwner);
    std::vector<QPushButton *> Buttons;
    for (const MessageBoxButton &Button : Params.Buttons) {
        QPushButton *lpButton = Box.addButton(FromUtf8(Button.Label), QMessageBox::ActionRole);
        Buttons.push_back(lpButton);
        if (Button.nAnswer == Params.nCloseAnswer)
            Box.setEscapeButton(lpButton);
    }
    Box.setDefaultButton(Buttons.at(Params.nDefault));
    Box.setWindowModality(lpOwner && !Params.bSystemModal ? Qt::WindowModal : Qt::ApplicationModal);
    if (Params.bSystemModal)
        Box.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    Box.exec();
    for (size_t i = 0; i < Buttons.size(); ++i)
        if (Box.clickedButton() == Buttons[i])
            return Params.Buttons[i].nAnswer;
    return Params.nCloseAnswer ? Params.nCloseAnswer : Params.Buttons.at(Params.nDefault).nAnswer;
}

} // namespace win16
