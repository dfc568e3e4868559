// baseline_qt.cpp: Velmora's main window written directly on Qt 6 Widgets, the start-up baseline for the dialog layer.
//
// The same window as build/velmora shows: title, menu bar, icon, labels,
// fields, spin arrows, buttons and result line at the same pixel places
// (the dialog template's units turned into pixels the way the layer does),
// but built the ordinary Qt way, with no handles, templates or message
// queue. It calculates nothing: it measures what the window costs.
#include <QApplication>
#include <QFontMetrics>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QWidget>

namespace {

/* The dialog font's base units, as the layer takes them. */
struct Units {
    int X, Y;
};

Units BaseUnits()
{
    QFontMetrics Metrics(QApplication::font());
    int nLetters = Metrics.horizontalAdvance("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    return {(nLetters + 26) / 52, Metrics.height()};
}

int MulDiv(int a, int b, int c) { return (a * b + c / 2) / c; }

/* A rectangle of velmora.rc's main dialog, in pixels. */
QRect Place(Units U, int x, int y, int cx, int cy)
{
    return QRect(MulDiv(x, U.X, 4), MulDiv(y, U.Y, 8), MulDiv(cx, U.X, 4), MulDiv(cy, U.Y, 8));
}

template <typename W> W *Put(W *lpWidget, QRect Bounds)
{
    lpWidget->setGeometry(Bounds);
    return lpWidget;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication Application(argc, argv);
    Units U = BaseUnits();
    QIcon Icon(":/swr.ico");

    QWidget Window;
    Window.setWindowTitle("Velmora");
    Window.setWindowIcon(Icon);

    auto *lpMenuBar = new QMenuBar(&Window);
    QMenu *lpFile = lpMenuBar->addMenu("File");
    lpFile->addAction("Exit", &Application, &QApplication::quit);
    QMenu *lpHelp = lpMenuBar->addMenu("Help");
    lpHelp->addAction("About", &Window, [&Window] {
        QMessageBox::about(&Window, "About Velmora", "Velmora SWR Calculator\nby the Velmora developers");
    });

    /* The dialog's client area, below the menu bar. */
    QRect Client = Place(U, 28, 20, 151, 112);
    int nBar = lpMenuBar->sizeHint().height();
    lpMenuBar->setGeometry(0, 0, Client.width(), nBar);
    auto *lpClient = Put(new QWidget(&Window), QRect(0, nBar, Client.width(), Client.height()));

    auto *lpForward = Put(new QLineEdit(lpClient), Place(U, 80, 16, 36, 12));
    Put(new QLineEdit(lpClient), Place(U, 80, 42, 36, 12));
    Put(new QPushButton("Calculate", lpClient), Place(U, 33, 67, 33, 14));
    auto *lpClose = Put(new QPushButton("Close", lpClient), Place(U, 83, 67, 32, 14));
    QObject::connect(lpClose, &QPushButton::clicked, &Application, &QApplication::quit);
    Put(new QScrollBar(Qt::Vertical, lpClient), Place(U, 116, 16, 8, 12));
    Put(new QScrollBar(Qt::Vertical, lpClient), Place(U, 116, 42, 8, 12));
    Put(new QLabel("Forward Power:", lpClient), Place(U, 21, 17, 54, 8));
    Put(new QLabel("Reverse Power:", lpClient), Place(U, 21, 44, 54, 8));
    auto *lpResult = Put(new QLineEdit(lpClient), Place(U, 5, 92, 144, 12));
    lpResult->setReadOnly(true);
    lpResult->setFrame(false);
    lpResult->setAlignment(Qt::AlignCenter);
    auto *lpIcon = new QLabel(lpClient);
    lpIcon->setPixmap(Icon.pixmap(32, 32));
    lpIcon->setGeometry(0, 0, 32, 32);

    Window.move(Client.topLeft());
    Window.resize(Client.width(), Client.height() + nBar);
    lpForward->setFocus();
    Window.show();
    /* With no window manager nothing else activates the window, as
       velmora's ShowWindow(SW_SHOWNORMAL) does; the field shows its focus. */
    Window.activateWindow();
    return Application.exec();
}
