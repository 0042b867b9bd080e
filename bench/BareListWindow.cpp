// The floor of the memory bench: a bare Qt Widgets window holding an empty list, drawn offscreen. Once it
// has been drawn it says so and waits to be stopped.
#include <QApplication>
#include <QListWidget>
#include <QMainWindow>
#include <QTimer>

#include <cstdio>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QMainWindow window;
    window.setCentralWidget(new QListWidget(&window));
    window.resize(800, 600);
    window.show();
    QTimer::singleShot(0, &window, [&window] {
        // Drawn as the measured program draws its window before it is measured.
        window.grab();
        std::printf("bare window: drawn\n");
        std::fflush(stdout);
    });
    return QApplication::exec();
}
