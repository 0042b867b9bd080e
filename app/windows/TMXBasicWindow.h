#pragma once

#include <QMainWindow>
#include <QPointer>

class QLabel;
class QMenu;
class QPlainTextEdit;
class QPixmap;
class QPushButton;
class QTabWidget;
class QToolBar;
class TMXIconVerticalScrollerView;
class TMXTableView;
class TMXVerticalScrollerView;

// The basic window as its window description builds it: the outlets that the application controller, its
// controller, connects, each with its own name as object name. The controller fills and drives it; the
// window only lays its objects out, in points of a fixed content area below the toolbar.
class TMXBasicWindow : public QMainWindow
{
public:
    static constexpr int kContentWidth = 790;
    static constexpr int kContentHeight = 520;

    explicit TMXBasicWindow(QWidget* parent = nullptr);

    // The content view, where the no-information view is added.
    QWidget* contentView() const { return m_contentView; }
    // The state's word beside its picture, or in the picture's place when the state has none.
    void setStatus(const QString& word, const QPixmap& picture);

    // Holds the printer's details (status to paper tabs), right of the printer strip.
    QWidget* printerInformationView;
    QLabel* statusLabel;
    QLabel* statusImageView;
    QLabel* mStatusErrorTextField;
    QLabel* mModelNameValueTextField;
    QLabel* mIPAddressValueTextField;
    QLabel* locationTextField;
    QLabel* mPrinterImageDisplayView;
    QWidget* detailInfoView;
    QPlainTextEdit* mDetailStatusTextView;
    QPushButton* guideButton;
    QTabWidget* detailedInfoTabView;
    QWidget* mTonerTabItem;
    QWidget* mPaperTabItem;
    TMXTableView* mTonerTableView;
    TMXTableView* mPaperTableView;
    // The paper table scrolls by itself: the scroll view is the table.
    TMXTableView* mPaperScrollView;
    QLabel* percentageValueLabel;
    TMXIconVerticalScrollerView* mVerticalScrollView;
    TMXVerticalScrollerView* mApplicationScrollView;
    QPushButton* orderSuppliesButton;
    QToolBar* basicModetoolbar;
    QMenu* appMenu;

private:
    void buildInformation();
    void buildDetailTabs();
    void buildStrips();
    void buildMenu();

    QWidget* m_contentView;
};
