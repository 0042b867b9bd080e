/*
 * Builds the fixed layout of the main printer window and keeps the state's word lined up with its
 * picture. The constructor sets up the content area and the toolbar, then runs the builders for
 * the information pane, the tabs inside that pane, the side strips and the menu. Their order
 * counts, because the tabs are children of the pane that buildInformation creates. The builders
 * store their widgets in the window's public pointers, which may be used only once the builder
 * that sets them has run. No signal is connected here; fixed captions aside, the widgets start
 * without content.
 */
#include "app/windows/TMXBasicWindow.h"

#include "app/shell/TMXImageAndTextCell.h"
#include "app/shell/TMXShellConstants.h"
#include "app/shell/TMXSubviewTableViewCell.h"
#include "app/shell/TMXSystemFont.h"
#include "app/shell/TMXTableColumn.h"
#include "app/shell/TMXTableView.h"
#include "app/windows/TMXIconVerticalScrollerView.h"
#include "app/windows/TMXTonerIDCell.h"
#include "app/windows/TMXVerticalScrollerView.h"
#include "platform/gui/ContentScrollArea.h"
#include "platform/gui/FocusOrder.h"

#include <QKeySequence>
#include <QLabel>
#include <QLayout>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTextDocument>
#include <QToolBar>

namespace {

// Columns of the information area, right of the printer strip.
constexpr int kStripWidth = 64;
// The columns must add up to the content width by hand: the strip ends at 64, this pane runs from
// 78 to 618, and the companion column from 634 to 780, which leaves 10 of the 790 points as right
// margin.
constexpr int kInfoX = 78;
constexpr int kInfoWidth = 540;
constexpr int kPictureWidth = 150;
constexpr int kFieldHeight = 20;
constexpr int kCompanionX = 634;
constexpr int kCompanionWidth = 146;
constexpr int kPaperRowHeight = 28;
// The state's line: its word right of its picture.
constexpr int kStatusY = 12;
// Measured inside the information pane, not the window: the picture covers 64 to 88, so the word
// starts 6 points after it.
constexpr int kStatusTextX = 94;

// Gives the object its name and hands it back with its own type, so that creating, naming and
// storing an outlet fit in one expression.
template <typename T>
T* outlet(T* object, const char* name)
{
    object->setObjectName(QLatin1String(name));
    return object;
}

QLabel* textField(QWidget* parent, const char* name, const QString& text = {})
{
    auto* field = outlet(new QLabel(text, parent), name);
    // A label would otherwise guess whether its text is rich text; as plain text, a printer name
    // or location holding markup characters appears literally.
    field->setTextFormat(Qt::PlainText);
    field->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return field;
}

std::unique_ptr<TMXTableColumn> column(const QString& identifier, const QString& title, int width,
                                       std::unique_ptr<TMXTextFieldCell> cell = nullptr)
{
    return std::make_unique<TMXTableColumn>(identifier, title, width, std::move(cell));
}

} // namespace

// The content view must have its fixed size before the builders place children in it by absolute
// coordinates. The focus order comes last, when the widgets it has to follow exist.
TMXBasicWindow::TMXBasicWindow(QWidget* parent)
    : QMainWindow(parent)
    , m_contentView(new QWidget(this))
{
    setObjectName(QStringLiteral("mNormalWindow"));
    setWindowTitle(QStringLiteral("Printer Utility"));
    setFont(TMXSystemFont::systemFontOfSize(TMXSystemFont::kDefaultSize));
    m_contentView->setObjectName(QStringLiteral("contentView"));
    m_contentView->setAutoFillBackground(true);
    // Everything stands at a fixed place: the window keeps the content's size, and scrolls or centres it
    // should it be made smaller or larger all the same.
    m_contentView->setFixedSize(kContentWidth, kContentHeight);
    setCentralWidget(new ContentScrollArea(m_contentView));

    basicModetoolbar = outlet(new QToolBar(this), "basicModetoolbar");
    // The toolbar is pinned to the top, so dragging cannot move it to a side, where it would take
    // width from the fixed content.
    basicModetoolbar->setMovable(false);
    basicModetoolbar->setFloatable(false);
    addToolBar(Qt::TopToolBarArea, basicModetoolbar);

    buildInformation();
    buildDetailTabs();
    buildStrips();
    buildMenu();
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    FocusOrder::followLayout(this);
}

// Only the word's x changes: 94 beside a picture, or 64, the picture's own x, when the pixmap is
// null. The position is set on each call, so a state with a picture moves the word back after one
// without.
void TMXBasicWindow::setStatus(const QString& word, const QPixmap& picture)
{
    statusImageView->setPixmap(picture);
    mStatusErrorTextField->setText(word);
    mStatusErrorTextField->move(picture.isNull() ? statusImageView->x() : kStatusTextX, kStatusY);
}

void TMXBasicWindow::buildInformation()
{
    // One pane for the printer's details, so they can wait for a fetch while the strips stay usable.
    printerInformationView = outlet(new QWidget(m_contentView), "printerInformationView");
    // Children of the pane count from its left edge: x 0 in the geometries below is x 78 in the
    // content view.
    printerInformationView->setGeometry(kInfoX, 0, kInfoWidth, kContentHeight);
    QWidget* content = printerInformationView;
    statusLabel = textField(content, "statusLabel", QStringLiteral("Status :"));
    statusLabel->setGeometry(0, kStatusY, 60, kFieldHeight);
    statusImageView = outlet(new QLabel(content), "statusImageView");
    statusImageView->setGeometry(64, kStatusY - 2, 24, 24);
    // Scaling makes a picture of whatever size fill the 24 by 24 label instead of being cropped.
    statusImageView->setScaledContents(true);
    mStatusErrorTextField = textField(content, "mStatusErrorTextField");
    mStatusErrorTextField->setGeometry(kStatusTextX, kStatusY, 280, kFieldHeight);

    mModelNameValueTextField = textField(content, "mModelNameValueTextField");
    mModelNameValueTextField->setFont(TMXSystemFont::boldSystemFontOfSize(15));
    mModelNameValueTextField->setGeometry(0, 42, 370, 22);
    mIPAddressValueTextField = textField(content, "mIPAddressValueTextField");
    mIPAddressValueTextField->setGeometry(0, 68, 370, kFieldHeight);
    locationTextField = textField(content, "locationTextField");
    locationTextField->setGeometry(0, 90, 370, kFieldHeight);

    mPrinterImageDisplayView = outlet(new QLabel(content), "mPrinterImageDisplayView");
    mPrinterImageDisplayView->setAlignment(Qt::AlignCenter);
    // The picture covers x 390 to 540. The text fields beside it end at 370 and the detail view at
    // 380, so they stay clear of it although the detail view starts at y 116, above the picture's
    // lower edge at 118.
    mPrinterImageDisplayView->setGeometry(kInfoWidth - kPictureWidth, 6, kPictureWidth, 112);

    detailInfoView = outlet(new QWidget(content), "detailInfoView");
    // Ends at y 192, 8 points above the tabs. The text takes the upper 42 points and the button
    // the rows 46 to 74, so both fit in the height of 76.
    detailInfoView->setGeometry(0, 116, 380, 76);
    mDetailStatusTextView = outlet(new QPlainTextEdit(detailInfoView), "mDetailStatusTextView");
    mDetailStatusTextView->setReadOnly(true);
    // Read only, it shows no caret: no stop of Tab's.
    mDetailStatusTextView->setFocusPolicy(Qt::NoFocus);
    mDetailStatusTextView->setFrameShape(QFrame::NoFrame);
    mDetailStatusTextView->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Long lines wrap at the view's width, the text edit's default, so only vertical scrolling is
    // needed.
    mDetailStatusTextView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Without its own fill the viewport lets the background behind it show, and the text looks
    // like the labels above.
    mDetailStatusTextView->viewport()->setAutoFillBackground(false);
    // The document's default margin would indent this text against the labels, which start at x 0.
    mDetailStatusTextView->document()->setDocumentMargin(0);
    mDetailStatusTextView->setGeometry(0, 0, 380, 42);
    guideButton = outlet(new QPushButton(QStringLiteral("User's Guide"), detailInfoView), "guideButton");
    guideButton->setGeometry(0, 46, 200, 28);
}

void TMXBasicWindow::buildDetailTabs()
{
    detailedInfoTabView = outlet(new QTabWidget(printerInformationView), "detailedInfoTabView");
    detailedInfoTabView->setGeometry(0, 200, kInfoWidth, 308);
    detailedInfoTabView->setDocumentMode(false);

    // Created without a parent: the tab widget takes ownership in addTab below.
    mTonerTabItem = outlet(new QWidget, "mTonerTabItem");
    mTonerTableView = outlet(new TMXTableView(mTonerTabItem), "mTonerTableView");
    mTonerTableView->setTag(TMXShell::kTonerTableTag);
    mTonerTableView->addTableColumn(column(TMXShell::kTonerNameColumn, QStringLiteral("Color"), 120));
    // The widths add up to 120 + 190 + 200 = 510, within the table's 518. The paper columns below
    // reach the same 510, so a wider column needs a narrower neighbour.
    mTonerTableView->addTableColumn(column(TMXShell::kTonerImageColumn, QStringLiteral("Toner Level"), 190,
                                           std::make_unique<TMXSubviewTableViewCell>()));
    mTonerTableView->addTableColumn(column(TMXShell::kTonerIDColumn, QStringLiteral("Toner ID"), 200,
                                           std::make_unique<TMXTonerIDCell>()));
    mTonerTableView->setGeometry(8, 8, kInfoWidth - 22, 128);
    percentageValueLabel
        = textField(mTonerTabItem, "percentageValueLabel", QStringLiteral("Toner levels are approximate"));
    percentageValueLabel->setGeometry(8, 144, kInfoWidth - 22, kFieldHeight);
    detailedInfoTabView->addTab(mTonerTabItem, QStringLiteral("Toner"));

    mPaperTabItem = outlet(new QWidget, "mPaperTabItem");
    mPaperTableView = outlet(new TMXTableView(mPaperTabItem), "mPaperTableView");
    // Two names for one object: hiding, moving or deleting through one pointer affects the other.
    mPaperScrollView = mPaperTableView;
    mPaperTableView->setTag(TMXShell::kPaperTableTag);
    mPaperTableView->setRowHeight(kPaperRowHeight);
    const QList<std::pair<QString, int>> paperColumns{{QStringLiteral("Paper Source"), 130},
                                                      {QStringLiteral("Capacity"), 80},
                                                      {QStringLiteral("Paper Size"), 110},
                                                      {QStringLiteral("Paper Level"), 90},
                                                      {QStringLiteral("Media Type"), 100}};
    for (int i = 0; i < paperColumns.size(); ++i) {
        // The column's position in the list decides its cell and, as text, its identifier ("0" to
        // "4"). Inserting or reordering columns therefore changes both, and kPaperLevelColumn has
        // to be kept in step.
        auto cell = i == TMXShell::kPaperLevelColumn ? std::make_unique<TMXImageAndTextCell>()
                                                     : std::make_unique<TMXTextFieldCell>();
        mPaperTableView->addTableColumn(
            column(QString::number(i), paperColumns[i].first, paperColumns[i].second, std::move(cell)));
    }
    mPaperTableView->setGeometry(8, 8, kInfoWidth - 22, 250);
    detailedInfoTabView->addTab(mPaperTabItem, QStringLiteral("Paper"));
}

// The strips and the order button are children of the content view, not of the information pane,
// so hiding or disabling the pane does not touch them.
void TMXBasicWindow::buildStrips()
{
    mVerticalScrollView
        = outlet(new TMXIconVerticalScrollerView(QSizeF(kStripWidth, kContentHeight), m_contentView),
                 "mVerticalScrollView");
    mVerticalScrollView->move(0, 0);
    // Runs from y 10 to 434, which leaves 18 points before the order button at 452.
    mApplicationScrollView = outlet(new TMXVerticalScrollerView(QSizeF(kCompanionWidth, 424), m_contentView),
                                    "mApplicationScrollView");
    mApplicationScrollView->move(kCompanionX, 10);
    orderSuppliesButton
        = outlet(new QPushButton(QStringLiteral("Order Supplies"), m_contentView), "orderSuppliesButton");
    orderSuppliesButton->setGeometry(kCompanionX, 452, kCompanionWidth, 32);
}

void TMXBasicWindow::buildMenu()
{
    // menuBar() creates the window's menu bar on first use. The actions belong to the menu and
    // carry object names, by which code that holds only the menu can find them.
    appMenu = outlet(menuBar()->addMenu(QStringLiteral("Korvane Nexolt")), "appMenu");
    appMenu->addAction(QStringLiteral("About Korvane Nexolt"))->setObjectName(QStringLiteral("aboutItem"));
    appMenu->addAction(QStringLiteral("Preferences..."))->setObjectName(QStringLiteral("preferencesItem"));
    appMenu->addSeparator();
    QAction* quit = appMenu->addAction(QStringLiteral("Quit Korvane Nexolt"));
    quit->setObjectName(QStringLiteral("quitItem"));
    // Qt maps this modifier to the Command key on macOS and to Control elsewhere.
    quit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
}
