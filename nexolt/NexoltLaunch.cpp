#include "nexolt/NexoltLaunch.h"

#include "app/shell/TMXSystemFont.h"
#include "app/windows/TMXAdvanceWindowController.h"
#include "app/windows/TMXAppController.h"
#include "app/windows/TMXBasicWindow.h"
#include "features/TMXDaemonManagerSettings.h"
#include "features/addressbook/TMXAddressBookModel.h"
#include "features/addressbook/TMXAddressBookView.h"
#include "features/storage/TMXDeviceDataDialogs.h"
#include "nexolt/ScreenshotTour.h"
#include "platform/core/Bundle.h"
#include "platform/core/DistributedNotificationCenter.h"
#include "platform/core/OpenApplicationChannel.h"
#include "platform/core/PrintManager.h"
#include "platform/core/ProgramCommandLine.h"
#include "platform/core/UserDefaults.h"
#include "platform/gui/ApplicationStyle.h"
#include "platform/gui/ModalFocusReturn.h"
#include "platform/gui/NamedImage.h"
#include "platform/gui/PaletteColors.h"
#include "settings/TMXSettingXML.h"

#include <QApplication>
#include <QDBusConnection>
#include <QIcon>
#include <QThread>
#include <QTimer>

#include <cstdio>

namespace {

const QString kQueueOption = QStringLiteral("queue");
const QString kScreenshotsOption = QStringLiteral("screenshots");
const QString kPaletteOption = QStringLiteral("palette");
const QString kDarkPalette = QStringLiteral("dark");
const QString kLightPalette = QStringLiteral("light");
constexpr int kWindowIconSide = 128;

} // namespace

std::variant<NexoltLaunch::Options, int> NexoltLaunch::readCommandLine(const QStringList& arguments)
{
    ProgramCommandLine commandLine(QStringLiteral("nexolt"),
                                   QStringLiteral("[--queue NAME] [--screenshots FOLDER] [--palette dark]"),
                                   QStringLiteral("Shows the state, toner and paper of your printers."));
    commandLine.addOption({kQueueOption, QStringLiteral("Selects the printer of the print queue NAME."),
                           QStringLiteral("NAME")});
    commandLine.addOption(
        {kScreenshotsOption,
         QStringLiteral("Saves a screenshot of the window for each printer into FOLDER, then quits."),
         QStringLiteral("FOLDER")});
    commandLine.addOption({kPaletteOption,
                           QStringLiteral("Draws the windows with a dark palette (\"dark\") or the desktop's "
                                          "(\"light\"); NEXOLT_PALETTE names one too."),
                           QStringLiteral("NAME")});
    if (const std::optional<int> exitStatus = commandLine.process(arguments))
        return *exitStatus;
    const QString palette = commandLine.isSet(kPaletteOption)
        ? commandLine.value(kPaletteOption)
        : qEnvironmentVariable("NEXOLT_PALETTE", kLightPalette);
    if (palette != kDarkPalette && palette != kLightPalette) {
        std::fprintf(stderr, "nexolt: unknown palette \"%s\": \"dark\" or \"light\"\n%s",
                     qUtf8Printable(palette), qUtf8Printable(commandLine.usage()));
        return ProgramCommandLine::kUsageError;
    }
    return Options{commandLine.value(kQueueOption), commandLine.value(kScreenshotsOption),
                   palette == kDarkPalette};
}

NexoltLaunch::NexoltLaunch(Options options)
    : m_options(std::move(options))
{
}

NexoltLaunch::~NexoltLaunch()
{
    // What was changed last and not yet written goes to the file before anything else goes.
    UserDefaults::standard().setWriter(nullptr);
    UserDefaults::standard().flush();
    m_tour.reset();
    // The daemon-manager control outlives us; it stops listening before the bus centre may go.
    TMXDaemonManagerSettings::sharedDaemonManager().removeObserverIfNotBasic();
    TMXSettingXML::setLoginPrompt(nullptr);
    m_advanceWindow.reset();
    if (m_controller && m_controller->advanceWindowController() == &m_advanceWindowOnDemand)
        m_controller->setAdvanceWindowController(nullptr);
    if (m_window && m_controller)
        m_window->removeEventFilter(m_controller);
    delete m_window;
    if (m_controller)
        m_controller->setQuitBeginsHandler(nullptr);
    if (!m_keepController)
        delete m_controller;
    m_channel.reset();
    TMXFeatureServices::install(nullptr);
    TMXShellServices::install(nullptr);
}

NexoltLaunch::Start NexoltLaunch::start()
{
    // The windows are laid out in points of the original, one to a pixel: the system font is 13 of them.
    QApplication::setFont(TMXSystemFont::systemFontOfSize(TMXSystemFont::kDefaultSize));
    if (m_options.darkPalette) {
        // Fusion draws every control from the palette.
        PaletteColors::applyDarkPalette();
    } else {
        QApplication::setStyle(new ApplicationStyle);
    }
    // Kept at the largest size a desktop shows it (a task switcher), not the file's.
    QApplication::setWindowIcon(QIcon(NamedImage::imageNamed(
        Bundle::main().objectForInfoDictionaryKey(Bundle::kIconFileKey).toString(),
        QSize(kWindowIconSide, kWindowIconSide), NamedImage::Fit::Within)));
    ModalFocusReturn::install();
    // Every change of a user default rewrites their file, and a pane sets several as it opens: the disk is
    // waited for off the main thread. A change made on a worker is written there at once.
    UserDefaults::standard().setWriter([this](std::function<void()> write) {
        if (QThread::currentThread() == qApp->thread())
            m_defaultsWrites.start(nullptr, std::move(write), [] {});
        else
            write();
    });
    // The controller decides the quit when the last window closes.
    QApplication::setQuitOnLastWindowClosed(false);
    TMXShellServices::install(&m_shell);
    TMXFeatureServices::install(&m_features);
    // The settings page makes its address-book page and its storage dialogs with the features'.
    TMXAddressBookModel::installMaker();
    TMXAddressBookView::installMaker();
    TMXDeviceDataDialogs::installShared();

    // A queue the scheduler does not know is said at once, to whoever typed it; the window then opens with
    // the first printer, or the running one comes to the front keeping its printer.
    if (!m_options.queueId.isEmpty() && PrintManager::deviceURIForQueue(m_options.queueId).isEmpty()) {
        std::fprintf(stderr, "nexolt: the print scheduler has no queue named \"%s\"\n",
            qUtf8Printable(m_options.queueId));
        m_unknownQueue = true;
    }
    const QString namedQueue = m_unknownQueue ? QString() : m_options.queueId;
    // A later instance hands its queue to the running one and ends. A screenshot run is a job of its own:
    // handed over, it would end having saved nothing.
    if (m_options.screenshotFolder.isEmpty()) {
        const QString busName
            = Bundle::main().objectForInfoDictionaryKey(Bundle::kIdentifierKey).toString();
        m_channel = std::make_unique<OpenApplicationChannel>(QDBusConnection::sessionBus(), busName,
                                                             [this](const QString& queueId) {
                                                                 if (m_controller)
                                                                     m_controller->handleAppleEvent(queueId);
                                                             });
        if (m_channel->openOrHandOver(namedQueue) == OpenApplicationChannel::Result::HandedOver) {
            m_handedOver = true;
            return Start::HandedOver;
        }
    }
    // The session bus's notification centre, made now on the main thread, where its observers are called.
    DistributedNotificationCenter::defaultCenter();

    m_controller = new TMXAppController;
    m_window = new TMXBasicWindow;
    m_controller->awakeFromNib(m_window);
    // The advanced window is built when the advanced mode is first chosen.
    m_controller->setAdvanceWindowController(&m_advanceWindowOnDemand);
    // A settings upload that the device refuses asks for the login through the advanced window's dialog.
    TMXSettingXML::setLoginPrompt(&m_controller->loginPrompt());
    m_controller->applicationWillFinishLaunching(namedQueue);
    QObject::connect(qApp, &QGuiApplication::lastWindowClosed, m_controller,
                     [controller = m_controller] { controller->terminate(); });
    // An instance on its way out takes no later start's printer: that start opens its own window.
    m_controller->setQuitBeginsHandler([this] { m_channel.reset(); });
    if (!m_options.screenshotFolder.isEmpty())
        m_tour = std::make_unique<ScreenshotTour>(*m_controller, [this] { return m_advanceWindow.get(); },
                                                  m_options.screenshotFolder,
                                                  m_options.darkPalette ? QStringLiteral("dark-") : QString());
    QTimer::singleShot(0, m_controller, [this] { finishLaunching(); });
    return Start::Running;
}

int NexoltLaunch::exitStatus() const
{
    if (m_handedOver)
        return m_unknownQueue ? 1 : 0;
    return m_tour && m_tour->failed() ? 1 : 0;
}

TMXAdvanceWindowController& NexoltLaunch::builtAdvanceWindow()
{
    // Registers itself with the controller in place of the stand-in.
    if (!m_advanceWindow)
        m_advanceWindow = std::make_unique<TMXAdvanceWindowController>();
    return *m_advanceWindow;
}

void NexoltLaunch::AdvanceWindowOnDemand::loadAdvanceWindow()
{
    m_launch.builtAdvanceWindow().loadAdvanceWindow();
}

void NexoltLaunch::AdvanceWindowOnDemand::showWindow()
{
    m_launch.builtAdvanceWindow().showWindow();
}

void NexoltLaunch::finishLaunching()
{
    m_controller->applicationDidFinishLaunching([this] {
        // The tour starts from the event loop, not from inside the launch's hand-over.
        if (m_tour)
            QTimer::singleShot(0, m_controller, [this] {
                if (!m_controller->isTerminating())
                    m_tour->run();
            });
    });
}
