// Program start: until the main window exists, an empty window stands in.
#include <QApplication>
#include <QMainWindow>

#include <clocale>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    // Files and settings are written with '.' decimals whatever the user's locale.
    std::setlocale(LC_NUMERIC, "C");
    QMainWindow window;
    window.setWindowTitle("Vanto");
    window.resize(1024, 768);
    window.show();
    return application.exec();
}
