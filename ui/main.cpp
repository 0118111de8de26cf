// The program entry: the application under its title and icon, the main
// window, and the event loop until that window closes.

#include "Unit1.h"
#include "application.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication Application(argc, argv);
    QApplication::setApplicationDisplayName(application::Title());
    QApplication::setWindowIcon(application::Icon());

    TForm1 Form1;
    Form1.show();
    return QApplication::exec();
}
