#pragma once

#include <QDialog>

class QButtonGroup;
class QLabel;
class QPushButton;

// The small modal preferences window: the mode the application starts in ("TMXViewMode": 0 the mode used
// last, 1 basic, 2 advanced), stored in the preference file on Save. One per opening.
class TMXPreferenceWindowController : public QDialog
{
public:
    explicit TMXPreferenceWindowController(QWidget* parent = nullptr);

    // Centres the window, selects the stored mode and runs the window modally until Save or Cancel.
    void showWindow(QObject* sender);
    void loadInitials();
    void save(QObject* sender);
    void cancel(QObject* sender);

    QButtonGroup* viewModeMatrix() const { return m_viewModeMatrix; }
    QPushButton* saveButton() const { return m_saveButton; }
    QPushButton* cancelButton() const { return m_cancelButton; }

private:
    void initializeLocalization();

    QButtonGroup* m_viewModeMatrix;
    QLabel* m_applicationModeLabel;
    QPushButton* m_cancelButton;
    QPushButton* m_saveButton;
};
