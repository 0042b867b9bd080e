// The floor of the memory bench: a bare Qt Widgets window holding an empty list, drawn offscreen. Once it
// has been painted on screen (into its backing store) and grabbed, it says so and waits to be stopped.
#include <QApplication>
#include <QEvent>
#include <QListWidget>
#include <QMainWindow>
#include <QTimer>

#include <cstdio>

namespace {

// Says "drawn" on the turn after the list's first paint: a window that was only shown has no backing
// store yet, and measuring it then would leave out what every drawn window holds.
class FirstPaint : public QObject
{
public:
    explicit FirstPaint(QWidget* window)
        : QObject(window)
        , m_window(window)
    {
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !m_painted) {
            m_painted = true;
            QTimer::singleShot(0, m_window, [window = m_window] {
                // Grabbed as the measured program grabs its window before it is measured.
                window->grab();
                std::printf("bare window: drawn\n");
                std::fflush(stdout);
            });
        }
        return false;
    }

private:
    QWidget* m_window;
    bool m_painted = false;
};

} // namespace

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QMainWindow window;
    auto* list = new QListWidget(&window);
    window.setCentralWidget(list);
    window.resize(800, 600);
    list->viewport()->installEventFilter(new FirstPaint(&window));
    window.show();
    return QApplication::exec();
}
