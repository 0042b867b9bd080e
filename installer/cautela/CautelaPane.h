#pragma once

#include "installer/cautela/InstallerPane.h"

#include <memory>

class Bundle;
class QDialog;
class QLabel;
class QPushButton;

// The installer's warning pane: entered going forward, it closes the way forward and puts a sheet over the
// installer's window saying that the installation quits all other applications; Continue opens the way
// forward, Cancel keeps it closed. Entered going backward, it hands the user on to the previous pane. It
// quits nothing itself. Texts come from the plug-in's own bundle.
class CautelaPane : public InstallerPane
{
public:
    // bundlePath: the bundle whose texts the pane shows; the plug-in's own by default.
    explicit CautelaPane(QWidget* parent = nullptr, const QString& bundlePath = pluginBundlePath());
    ~CautelaPane() override;

    // Outlets: the sheet, its message and its two buttons.
    QDialog* warningWindow = nullptr;
    QLabel* warningMsgTextField = nullptr;
    QPushButton* continueButton = nullptr;
    QPushButton* cancelButton = nullptr;

    QString title() const override;
    void didEnterPane(Direction direction) override;
    bool shouldExitPane(Direction direction) override;

    void continueButtonClicked();
    void cancelButtonClicked();
    void localizeStrings();

    // The bundle that holds this library (…/cautela.bundle); empty when it cannot be found.
    static QString pluginBundlePath();

private:
    QString localized(const QString& key) const;
    void beginSheet();
    void endSheet();

    std::unique_ptr<Bundle> m_bundle;
};
