// baseline_empty.cpp: an empty Qt 6 Widgets window, the floor of what any Qt program costs to start.
#include <QApplication>
#include <QWidget>

int main(int argc, char **argv)
{
    QApplication Application(argc, argv);
    QWidget Window;
    /* About the size of Velmora's window with the default font, so that
       the window's own memory (its backing store) compares. */
    Window.resize(264, 215);
    Window.show();
    return Application.exec();
}
