#include <QApplication>
#include <QWidget>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Velmora"));

    QWidget home;
    home.setWindowTitle(QStringLiteral("Velmora"));
    home.resize(480, 120);
    home.show();
    return QApplication::exec();
}
