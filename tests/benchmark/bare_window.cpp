// The yardstick for start-up time and memory: the least a Qt Widgets program shows, one window
// holding one label.

#include <QApplication>
#include <QLabel>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QLabel label(QStringLiteral("Bare window"));
    label.setWindowTitle(QStringLiteral("Bare window"));
    label.resize(447, 218);
    label.show();
    return application.exec();
}
