#pragma once

#include "app/shell/TMXAdvanceWindowControl.h"
#include "app/shell/TMXShellServices.h"
#include "features/FeatureServices.h"
#include "platform/gui/WorkerSlot.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <variant>

class OpenApplicationChannel;
class ScreenshotTour;
class TMXAdvanceWindowController;
class TMXAppController;
class TMXBasicWindow;

// The start of nexolt, as the original platform's application framework did it: the outside-services
// pieces, the open-application event (a queue named on the command line, or handed over by a later
// instance on the session bus), the controller and the basic window, and the launch steps once the event
// loop runs. The QApplication must exist.
class NexoltLaunch
{
public:
    struct Options
    {
        // The queue to preselect ("--queue NAME"); empty: none.
        QString queueId;
        // Take a screenshot of the basic window for every printer into this folder, then quit
        // ("--screenshots FOLDER"); empty: run as usual.
        QString screenshotFolder;
        // The colours of the windows: the desktop's, or a dark palette ("--palette dark", or the
        // environment's NEXOLT_PALETTE=dark).
        bool darkPalette = false;
    };
    enum class Start { Running, HandedOver };

    // The options of the command line (arguments[0] is the program), read before the toolkit starts; an
    // exit status instead when the program is to end at once: --help or --version answered, or a mistake
    // reported with the usage.
    static std::variant<Options, int> readCommandLine(const QStringList& arguments);

    explicit NexoltLaunch(Options options);
    // Deletes the window and, unless kept, the controller; then gives the outside services back.
    ~NexoltLaunch();
    NexoltLaunch(const NexoltLaunch&) = delete;
    NexoltLaunch& operator=(const NexoltLaunch&) = delete;

    // Everything before the event loop. HandedOver: a running instance took the queue; end at once.
    Start start();
    // The program's exit status once the event loop ended normally: 1 when the screenshot tour could not
    // save its pictures, else 0. Handed over: 1 when the queue named is not the scheduler's, else 0.
    int exitStatus() const;
    // The controller outlives the launch: workers that finish after the quit still find it (the process).
    void keepControllerToTheEnd() { m_keepController = true; }

    TMXAppController* controller() const { return m_controller; }
    TMXBasicWindow* basicWindow() const { return m_window; }
    // The advanced window once it has been brought up; null before.
    TMXAdvanceWindowController* advanceWindow() const { return m_advanceWindow.get(); }

private:
    // Stands for the advanced window with the controller until it is first brought up, and builds it
    // then: a session spent in the basic window never holds its widgets (a MiB).
    class AdvanceWindowOnDemand final : public TMXAdvanceWindowControl
    {
    public:
        explicit AdvanceWindowOnDemand(NexoltLaunch& launch) : m_launch(launch) {}
        QWidget* mWindow() override { return nullptr; }
        void loadAdvanceWindow() override;
        void showWindow() override;
        // Built later, it reads the list and the sizes then.
        void refreshAllViews() override {}
        // Not shown, so not the window a later start's printer goes to.
        void selectPrinter(const std::shared_ptr<TMXPrinter>&) override {}
        void windowDidEndResize() override {}
        // No pane shows before the window is built.
        void displayView(QWidget*) override {}
        void addTMXNotSupportedView(bool, const std::shared_ptr<TMXPrinter>&, const QString&, const QString&,
            const QString&, const QString&, QWidget*) override {}

    private:
        NexoltLaunch& m_launch;
    };

    void finishLaunching();
    // Built and registered with the controller in the stand-in's place.
    TMXAdvanceWindowController& builtAdvanceWindow();

    Options m_options;
    // Installed first and kept longest: everything below uses them.
    TMXShellServices m_shell;
    FeatureServices m_features;
    std::unique_ptr<OpenApplicationChannel> m_channel;
    TMXAppController* m_controller = nullptr;
    TMXBasicWindow* m_window = nullptr;
    AdvanceWindowOnDemand m_advanceWindowOnDemand {*this};
    std::unique_ptr<TMXAdvanceWindowController> m_advanceWindow;
    std::unique_ptr<ScreenshotTour> m_tour;
    // The user defaults' file, written off the main thread, the latest values last.
    WorkerSlot m_defaultsWrites;
    bool m_keepController = false;
    // The queue named on the command line is not the scheduler's.
    bool m_unknownQueue = false;
    bool m_handedOver = false;
};
