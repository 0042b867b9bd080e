/*
 * Shows a window-modal sheet with a warning and two buttons, and turns the answer into the wizard
 * page's open or closed way forward. Entering forward refreshes the texts, closes the way, shows
 * the sheet and queues a move to the next page, which the base class drops if the way is still
 * closed when it runs. Continue only hides the sheet and opens the way; the user then goes on with
 * the wizard's own button.
 */
#include "installer/cautela/CautelaPane.h"

#include "installer/cautela/CautelaConstants.h"
#include "platform/core/Bundle.h"
#include "platform/core/BundleStrings.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWizard>

#include <dlfcn.h>

CautelaPane::CautelaPane(QWidget* parent, const QString& bundlePath)
    : InstallerPane(parent), m_bundle(std::make_unique<Bundle>(bundlePath))
{
    // Made without a parent, as the pane is not in the installer's window yet; beginSheet attaches
    // it later.
    warningWindow = new QDialog(nullptr, Qt::Sheet);
    warningWindow->setObjectName(QStringLiteral("warningWindow"));
    warningWindow->setFixedSize(460, 150);
    warningMsgTextField = new QLabel(warningWindow);
    warningMsgTextField->setObjectName(QStringLiteral("warningMsgTextField"));
    warningMsgTextField->setWordWrap(true);
    continueButton = new QPushButton(warningWindow);
    continueButton->setObjectName(QStringLiteral("continueButton"));
    continueButton->setDefault(true);
    cancelButton = new QPushButton(warningWindow);
    cancelButton->setObjectName(QStringLiteral("cancelButton"));
    auto* layout = new QVBoxLayout(warningWindow);
    layout->addWidget(warningMsgTextField, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cancelButton);
    buttons->addWidget(continueButton);
    layout->addLayout(buttons);
    connect(continueButton, &QPushButton::clicked, this, &CautelaPane::continueButtonClicked);
    connect(cancelButton, &QPushButton::clicked, this, &CautelaPane::cancelButtonClicked);
    // Escape or the window's close box count as Cancel.
    connect(warningWindow, &QDialog::rejected, this, &CautelaPane::cancelButtonClicked);

    setTitle(title());
}

CautelaPane::~CautelaPane()
{
    // The sheet has no parent until beginSheet has run, so it is deleted here; a widget that has
    // one leaves its parent's children when deleted.
    delete warningWindow;
}

QString CautelaPane::title() const
{
    return localized(Cautela::kPaneTitleKey);
}

void CautelaPane::didEnterPane(Direction direction)
{
    localizeStrings();
    if (direction == Direction::Backward) {
        gotoPreviousPane();
        return;
    }
    // Before gotoNextPane, whose queued call looks at this state when it runs.
    setNextEnabled(false);
    beginSheet();
    gotoNextPane();
}

bool CautelaPane::shouldExitPane(Direction)
{
    return true;
}

void CautelaPane::continueButtonClicked()
{
    endSheet();
    setNextEnabled(true);
}

void CautelaPane::cancelButtonClicked()
{
    endSheet();
    setNextEnabled(false);
}

void CautelaPane::localizeStrings()
{
    setTitle(title());
    warningWindow->setWindowTitle(title());
    warningMsgTextField->setText(localized(Cautela::kWarningMessageKey));
    continueButton->setText(localized(Cautela::kContinueKey));
    cancelButton->setText(localized(Cautela::kCancelKey));
}

QString CautelaPane::pluginBundlePath()
{
    Dl_info info {};
    // Asks the loader which library file holds this very function; 0 means that it found none.
    if (::dladdr(reinterpret_cast<const void*>(&CautelaPane::pluginBundlePath), &info) == 0
        || !info.dli_fname)
        return {};
    // <bundle>/Contents/MacOS/<library>
    QDir folder = QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absoluteDir();
    // The test also moves the folder: each cdUp climbs one level, so
    // /x/cautela.bundle/Contents/MacOS ends at /x/cautela.bundle.
    if (folder.dirName() != QLatin1String("MacOS") || !folder.cdUp()
        || folder.dirName() != QLatin1String("Contents") || !folder.cdUp())
        return {};
    return folder.absolutePath();
}

QString CautelaPane::localized(const QString& key) const
{
    return BundleStrings::localizedStringForKey(*m_bundle, key);
}

void CautelaPane::beginSheet()
{
    QWidget* mainWindow = window();
    // Changing the parent resets the window flags and hides the widget, so Qt::Sheet is given
    // again, and the modality is set before show, as it has no effect on a visible window.
    warningWindow->setParent(mainWindow, Qt::Sheet);
    warningWindow->setWindowModality(Qt::WindowModal);
    // A sheet hangs from the top of its window, centred.
    if (mainWindow)
        warningWindow->move(mainWindow->geometry().x() + (mainWindow->width() - warningWindow->width()) / 2,
            mainWindow->geometry().y());
    warningWindow->show();
    warningWindow->raise();
}

void CautelaPane::endSheet()
{
    // Hiding, unlike reject, emits no rejected signal, so cancelButtonClicked does not call itself
    // through it.
    warningWindow->hide();
}
