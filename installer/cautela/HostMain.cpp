// cautela-host: a small installer wizard around the warning pane, which it loads from the plug-in's bundle
// as an installer would. "--screenshot FILE" saves the wizard with the sheet up and quits.
//   cautela-host [--screenshot FILE] BUNDLE
#include "platform/core/ProgramCommandLine.h"
#include "platform/gui/ApplicationStyle.h"
#include "platform/gui/DisplayCheck.h"
#include "platform/gui/ModalFocusReturn.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPainter>
#include <QSaveFile>
#include <QTimer>
#include <QVBoxLayout>
#include <QWizard>

#include <cstdio>

#include <dlfcn.h>

namespace {

// The page has no parent yet; QWizard::addPage takes it over.
QWizardPage* textPage(const QString& title, const QString& text)
{
    auto* page = new QWizardPage;
    page->setTitle(title);
    auto* layout = new QVBoxLayout(page);
    auto* label = new QLabel(text, page);
    label->setWordWrap(true);
    layout->addWidget(label);
    return page;
}

bool saveScreenshot(QWidget& wizard, const QString& path)
{
    // The sheet is a window of its own, so grabbing the wizard leaves it out; it is painted in
    // afterwards.
    QPixmap picture = wizard.grab();
    for (QWidget* sheet : wizard.findChildren<QWidget*>(QStringLiteral("warningWindow")))
        if (sheet->isVisible()) {
            QPainter painter(&picture);
            // Both positions are on the screen, so their difference is the sheet's place in the
            // picture: a sheet at x 180 over a wizard at x 100 is drawn at 80.
            painter.drawPixmap(sheet->geometry().topLeft() - wizard.geometry().topLeft(), sheet->grab());
        }
    // QSaveFile replaces the target only on commit, so a failed save leaves an earlier picture as
    // it was.
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && picture.save(&file, "PNG") && file.commit();
}

} // namespace

int main(int argc, char* argv[])
{
    // Before the toolkit, which needs a display: --help and --version answer without one.
    ProgramCommandLine commandLine(QStringLiteral("cautela-host"),
                                   QStringLiteral("[--screenshot FILE] BUNDLE"),
                                   QStringLiteral("Shows the installer's warning pane in a small wizard."));
    commandLine.addOption({QStringLiteral("screenshot"),
                           QStringLiteral("Saves the wizard with the pane's sheet up into FILE, then quits."),
                           QStringLiteral("FILE")});
    commandLine.addPositionalArgument(QStringLiteral("BUNDLE"), QStringLiteral("The pane's plug-in bundle."));
    if (const std::optional<int> exitStatus = commandLine.process(argc, argv, 1, 1))
        return *exitStatus;
    const QString screenshot = commandLine.value(QStringLiteral("screenshot"));
    // constFirst needs a list that is not empty, so this waits until process has had its chance to
    // end the run.
    const QString bundle = commandLine.positionalArguments().constFirst();
    // Asked before QApplication is made, which ends the process itself when it cannot reach a
    // display.
    if (const std::optional<int> exitStatus = DisplayCheck::refuseWithoutDisplay(
            argc, argv, QStringLiteral("cautela-host"), QStringLiteral("--screenshot")))
        return *exitStatus;

    QApplication application(argc, argv);
    QApplication::setStyle(new ApplicationStyle);
    ModalFocusReturn::install();
    const QByteArray library
        = QFile::encodeName(bundle + QStringLiteral("/Contents/MacOS/libcautela.so"));
    // RTLD_NOW makes an unresolved function fail here rather than in the middle of the pane's
    // work. The handle is not closed, since the pane's code lives in the library.
    void* handle = ::dlopen(library.constData(), RTLD_NOW | RTLD_LOCAL);
    using Factory = QWizardPage* (*)(QWidget*);
    // Without a handle dlsym is not called, so dlerror below still tells why the library did not
    // load.
    const auto create = handle ? reinterpret_cast<Factory>(::dlsym(handle, "cautelaCreatePane")) : nullptr;
    if (!create) {
        std::fprintf(stderr, "cautela-host: cannot load the pane: %s\n", ::dlerror());
        return 1;
    }

    // Declared outside the wizard's block because the screenshot's lambda writes to it and it is
    // returned after the wizard is gone.
    int result = 0;
    {
        QWizard wizard;
        wizard.setWindowTitle(QStringLiteral("Install"));
        wizard.resize(620, 440);
        wizard.addPage(textPage(QStringLiteral("Introduction"), QStringLiteral("Welcome.")));
        wizard.addPage(create(nullptr));
        wizard.addPage(textPage(QStringLiteral("Installation"), QStringLiteral("Ready to install.")));
        wizard.show();
        if (!screenshot.isEmpty()) {
            // Forward onto the pane, then, once the sheet is up, the picture.
            QTimer::singleShot(0, &wizard, [&] {
                // Changing the page calls the pane's didEnterPane at once, which shows the sheet.
                // The second timer gives the event loop a turn before the picture is taken.
                wizard.next();
                QTimer::singleShot(0, &wizard, [&] {
                    if (!saveScreenshot(wizard, screenshot))
                        result = 1;
                    QCoreApplication::quit();
                });
            });
        }
        QObject::connect(&wizard, &QWizard::finished, &application, &QCoreApplication::quit);
        const int exitCode = application.exec();
        // quit makes exec return 0, which must not overwrite the 1 of a failed screenshot.
        if (result == 0)
            result = exitCode;
    }
    return result;
}
