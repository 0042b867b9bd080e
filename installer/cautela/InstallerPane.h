#pragma once

#include <QWizardPage>

// A pane of the installer's wizard as the installer's plug-ins see it: told when the user enters it and in
// which direction, asked before the user leaves it, and able to open or close the way forward and to move
// on. The wizard's own Next button goes forward only while the pane has the way forward open.
class InstallerPane : public QWizardPage
{
public:
    enum class Direction { Forward, Backward };

    explicit InstallerPane(QWidget* parent = nullptr);

    virtual QString title() const = 0;
    virtual void didEnterPane(Direction direction) = 0;
    virtual bool shouldExitPane(Direction direction) { return true; }

    void setNextEnabled(bool enabled);
    bool nextEnabled() const { return m_nextEnabled; }
    // Moves on when the way forward is open; ignored while it is closed, as the wizard's Next would be.
    void gotoNextPane();
    void gotoPreviousPane();

    bool isComplete() const override;
    bool validatePage() override;

protected:
    bool event(QEvent* event) override;

private:
    void focusTheWayForward();
    void watchWizard();
    void currentIdChanged(int id);

    bool m_nextEnabled = true;
    QWizard* m_watched = nullptr;
    int m_previousId = -1;
};
