/*
 * Builds single widgets and cells of the printer window, feeds them through their setters and
 * reads back texts, geometry, visibility and lit segments. Positions are mostly checked as
 * relations between rectangles, because text widths depend on the font in use. Where a test needs
 * a shown view or its pictures, a ShellTestEnvironment links the build resources before the view
 * is shown. The detail pane is tested through a fixture that also holds a controller and selects
 * its printer in the shared data model.
 */
#include "PrinterFixtures.h"
#include "ShellTestEnvironment.h"
#include "app/shell/TMXImageAndTextCell.h"
#include "app/shell/TMXStatusLabelView.h"
#include "app/shell/TMXTableView.h"
#include "app/shell/TMXTreeViewCell.h"
#include "app/windows/TMXAppController.h"
#include "app/windows/TMXDetailInfoView.h"
#include "app/windows/TMXTonerIDCell.h"
#include "app/windows/TMXTonerInformationView.h"
#include "app/windows/TMXTonerLevelView.h"
#include "model/TMXDataModel.h"

#include <QCoreApplication>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QWindow>

#include <gtest/gtest.h>

TEST(TonerLevelView, SegmentsLitByPercentage)
{
    // One segment stands for 100 / 6, about 16.67 percent, and a started segment counts as lit, so
    // the pairs sit on both sides of the edges: 16 / 16.67 is 0.96 and lights 1, 17 / 16.67 is
    // 1.02 and lights 2. 50 lies on the edge of the third segment and is expected to light the
    // fourth. Below one percent nothing is lit, although 0.5 has already started the first
    // segment, and 100 stops at 6.
    const QList<std::pair<float, int>> cases{{0, 0},  {0.5f, 0}, {1, 1},  {16, 1}, {17, 2},
                                             {50, 4}, {83, 5},   {84, 6}, {100, 6}};
    TMXTonerLevelView view;
    QPixmap colour(16, 16);
    colour.fill(Qt::black);
    for (const auto& [percentage, lit] : cases) {
        view.setLevelWithImage(percentage, colour);
        EXPECT_EQ(view.litSegments(), lit) << percentage;
    }
    // The level keeps the fraction that litSegments() drops. It is compared without a tolerance,
    // so another constant or order of arithmetic in the view can fail here.
    EXPECT_EQ(view.mLevel(), 100 / 16.666666f);
}

TEST(TonerInformationView, ShowsTheTonerOrHidesItself)
{
    ShellTestEnvironment environment;
    environment.linkBuildResources();
    TMXTonerInformationView view;
    view.show();
    // Exposure is reported by the window system through events, so it may need several rounds. The
    // paint counts below mean something only on an exposed window: a hidden one gets no paint
    // events, and a count of 0 would then prove nothing.
    for (int round = 0; round < 20 && !view.windowHandle()->isExposed(); ++round)
        QCoreApplication::processEvents();
    ASSERT_TRUE(view.windowHandle()->isExposed());
    const auto toner = makePrinter("M", 3, "h", {{"Cyan", 55, "TK-C"}})->printerInfo()->tonerInfo()[0];
    view.updateViewWithTonerInfo(toner);
    EXPECT_TRUE(view.isVisible());
    EXPECT_EQ(view.tonerPercentageField()->text(), "55%");
    // 55 / 16.67 is 3.3, so the fourth segment has started.
    EXPECT_EQ(view.tonerView()->litSegments(), 4);

    // The same toner again asks for no paint: neither its pictures nor its text changed.
    QCoreApplication::sendPostedEvents();
    struct PaintCount : QObject
    {
        int paints = 0;
        bool eventFilter(QObject*, QEvent* event) override
        {
            // update() first posts an UpdateRequest and the Paint follows later, so counting both
            // also catches a repaint that has only been scheduled.
            paints += event->type() == QEvent::Paint || event->type() == QEvent::UpdateRequest;
            // Returning false passes the event on, so the watched widgets still behave as usual.
            return false;
        }
    } count;
    // Installed after the pending events were flushed, so paints owed to the first update are not
    // counted. The children need the filter as well, because paint events go to the widget that is
    // being drawn.
    view.installEventFilter(&count);
    for (QWidget* part : view.findChildren<QWidget*>())
        part->installEventFilter(&count);
    view.updateViewWithTonerInfo(toner);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(count.paints, 0);
    // The object is the same and only its value differs, so the view has to notice changed
    // contents and not merely a changed pointer. 20 / 16.67 is 1.2, which lights 2 segments.
    toner->setSTonerPercentage(20);
    view.updateViewWithTonerInfo(toner);
    QCoreApplication::sendPostedEvents();
    EXPECT_GT(count.paints, 0);
    EXPECT_EQ(view.tonerView()->litSegments(), 2);

    // Null is a valid argument here and means that there is no toner to show.
    view.updateViewWithTonerInfo(nullptr);
    EXPECT_FALSE(view.isVisible());
}

TEST(StatusLabelView, ValueAtTheRightEdgeAndTitleLeftOfIt)
{
    TMXStatusLabelView view;
    view.resize(400, 18);
    view.createTextWithTwoTitle("", "", 12);
    // An empty value still keeps its room at the right edge, the view's height.
    const QRect empty = view.valueField()->geometry();
    // QRect::right() is left + width - 1, so both sides are 399 in a view 400 wide.
    EXPECT_EQ(empty.right(), view.rect().right());
    EXPECT_EQ(empty.height(), view.height());
    EXPECT_GE(empty.width(), 95);
    view.createTextWithTwoTitle("Scan", "Enabled", 12);
    const QRect value = view.valueField()->geometry();
    const QRect title = view.titleField()->geometry();
    EXPECT_EQ(value.right(), view.rect().right());
    EXPECT_EQ(title.x() + title.width(), value.x()); // its width + 10, ending where the value starts
    EXPECT_TRUE(view.titleField()->font().bold());
    EXPECT_EQ(view.titleField()->text(), "Scan");

    // The title's last stroke and the value's first stand apart, as words do: "Scanner Status : Scanner
    // ready".
    view.createTextWithTwoTitle("Scanner Status :", "Scanner ready", 12);
    // Returns the columns in which a label draws anything, in the coordinates of its parent, so
    // that the two fields can be compared. The top left pixel is taken as the background, which
    // requires that no glyph reaches that corner. The picture is counted in device pixels, so
    // adding field->x() fits only at a scale factor of 1.
    const auto inkColumns = [](QLabel* field) {
        const QImage picture = field->grab().toImage();
        const QRgb background = picture.pixel(0, 0);
        QList<int> columns;
        for (int x = 0; x < picture.width(); ++x) {
            for (int y = 0; y < picture.height(); ++y) {
                if (picture.pixel(x, y) != background) {
                    columns << field->x() + x;
                    break;
                }
            }
        }
        return columns;
    };
    const QList<int> titleInk = inkColumns(view.titleField());
    const QList<int> valueInk = inkColumns(view.valueField());
    ASSERT_FALSE(titleInk.isEmpty());
    ASSERT_FALSE(valueInk.isEmpty());
    // The 1 is taken off to count only the free columns in between: a title ending at column 10
    // and a value starting at 14 leave 11, 12 and 13, which is 3.
    EXPECT_GE(valueInk.first() - titleInk.last() - 1, 3);
}

TEST(TonerIDCell, SeveralCodesRollInTurnAndOneStays)
{
    TMXTonerIDCell cell;
    cell.setIsMultipleTonerID(true);
    cell.setTonerArray({"TK-1", "TK-2", "TK-3"});
    cell.setTonerString("TK-1");
    QStringList shown;
    // The changes are due at ticks 11, 32, 53 and 74, the last being 11 + 21 * 3. With three codes
    // the fourth change has wrapped round and shows TK-2 again.
    for (int tick = 1; tick <= 11 + 21 * 3; ++tick) {
        cell.rollingTimerFired();
        if (tick == 10) {
            EXPECT_EQ(cell.tonerString(), "TK-1"); // the first change comes at tick 11
        }
        if (tick == 11 || (tick > 11 && (tick - 11) % 21 == 0))
            shown << cell.tonerString();
    }
    EXPECT_EQ(shown, (QStringList{"TK-2", "TK-3", "TK-1", "TK-2"}));

    // Without codes, rolling keeps what is shown (and divides by nothing).
    TMXTonerIDCell empty;
    empty.setTonerString("TK-9");
    // Thirty ticks go well past tick 11, where a cell with codes makes its first change.
    for (int tick = 0; tick < 30; ++tick)
        empty.rollingTimerFired();
    EXPECT_EQ(empty.tonerString(), "TK-9");
}

TEST(ImageAndTextCell, TheIconTakesItsWidthAndThreePoints)
{
    // The plain cell supplies the width of the text in the current font, so only the differences
    // are fixed numbers: 3 without a picture and 3 + 16 = 19 with one 16 wide.
    TMXTextFieldCell plain;
    plain.setStringValue("Tray 1");
    TMXImageAndTextCell cell;
    cell.setStringValue("Tray 1");
    EXPECT_EQ(cell.cellSize().width(), plain.cellSize().width() + 3);
    cell.setCellImage(QPixmap(16, 24));
    EXPECT_EQ(cell.cellSize().width(), plain.cellSize().width() + 19);
    // The picture at its own size three points in, the text from its right edge to the cell's.
    const QRect frame(10, 0, 90, 28);
    // With the frame running from 10 to 99, the picture covers the columns 13 to 28 and the text
    // 29 to 99. The picture is 24 high in a frame of 28 and stays at the top instead of being
    // centred.
    const QRect image = cell.imageFrameForCellFrame(frame);
    const QRect text = cell.textFrameForCellFrame(frame);
    EXPECT_EQ(image.size(), QSize(16, 24));
    EXPECT_EQ(image.left(), frame.left() + 3);
    EXPECT_EQ(image.top(), frame.top());
    EXPECT_EQ(text.left(), image.right() + 1);
    EXPECT_EQ(text.right(), frame.right());
    EXPECT_EQ(text.height(), frame.height());
}

TEST(TreeViewCell, TheTreeDrawsItsPictureFurtherLeftThanTheList)
{
    TMXTreeViewCell cell;
    cell.setPrinterName("Office");
    cell.setImage(QPixmap(32, 32));
    const QRect row(40, 0, 200, 40);
    cell.setViewType(TMXTreeViewCell::kListView);
    const QPoint list = cell.imageOriginForFrame(row);
    const QRect listText = cell.textFrameForFrame(row);
    cell.setViewType(TMXTreeViewCell::kTreeView);
    // Picture and text both move by 20, so the gap between them is the same in both view types.
    EXPECT_EQ(cell.imageOriginForFrame(row), list - QPoint(20, 0));
    // The picture inside the row, left of the text, its lower edge on the row's.
    EXPECT_GT(list.x(), row.left());
    EXPECT_LE(list.x() + 32, listText.left());
    // The row covers 0 to 39, so a picture 32 high has to start at y = 8.
    EXPECT_EQ(list.y() + 32, row.bottom() + 1);
    EXPECT_EQ(cell.textFrameForFrame(row), listText.translated(-20, 0));
}

namespace {

class DetailPaneTest : public ::testing::Test
{
protected:
    void SetUp() override { m_environment.linkBuildResources(); }
    // The model is shared by the whole process, so a printer left selected would still be there in
    // the next test.
    void TearDown() override { TMXDataModel::sharedDataModel().setSelectedPrinter(nullptr); }

    // Members are built in the order of declaration and destroyed in reverse, so the environment
    // is there before the controller and the pane and goes after them.
    ShellTestEnvironment m_environment;
    RecordingDesktopServices m_desktop;
    TMXAppController m_controller;
    TMXDetailInfoView m_pane;
};

} // namespace

TEST_F(DetailPaneTest, FactsStateAndGuide)
{
    auto printer = makePrinter("KC-2860 MFP", TMXPrinterInfo::kReady, "PORT:USB", {{"Black", 80, "TK-K"}},
                               {{"Tray 1", 250, 200}});
    printer->printerInfo()->setHostName("   ");
    TMXDataModel::sharedDataModel().setSelectedPrinter(printer);
    m_pane.show();
    m_pane.updatedPrinterInformation(printer);
    EXPECT_EQ(m_pane.mModelNameValueTextField->text(), "KC-2860 MFP");
    EXPECT_EQ(m_pane.mHostNameValueTextField->text(), "Not Available");  // blanks only
    EXPECT_EQ(m_pane.mIPAddressValueTextField->text(), "Not Available"); // a USB printer
    EXPECT_EQ(m_pane.mStatusTextField->text(), "Information");
    EXPECT_TRUE(m_pane.mStatusImage->pixmap().isNull());
    // No icon: the word takes its place rather than leaving a gap.
    EXPECT_EQ(m_pane.mStatusTextField->x(), m_pane.mStatusImage->x());
    EXPECT_EQ(m_pane.modelNameLabel->text(), "Model Name :");
    // No manual folder: the large detail text and no guide button.
    EXPECT_FALSE(m_pane.guideButton->isVisible());
    EXPECT_TRUE(m_pane.mDetailStatusTextField->isVisible());
    EXPECT_EQ(m_pane.mTonerTableView()->numberOfRows(), 1);
    EXPECT_EQ(m_pane.mPaperTableView()->numberOfRows(), 1);

    // The folder carries the model name, and it is enough that it exists, since no page is put
    // into it. It is made between two updates, so the pane must look for it at each update instead
    // of remembering the first answer.
    QDir().mkpath(m_environment.systemRoot() + "/Library/Printers/Korvane/Manual/KC-2860 MFP");
    printer->printerInfo()->setPrinterStatus(TMXPrinterInfo::kWarning);
    m_pane.updatedPrinterInformation(printer);
    EXPECT_EQ(m_pane.mStatusTextField->text(), "Warning");
    EXPECT_FALSE(m_pane.mStatusImage->pixmap().isNull());
    EXPECT_GT(m_pane.mStatusTextField->x(), m_pane.mStatusImage->geometry().right());
    EXPECT_TRUE(m_pane.guideButton->isVisible());
    EXPECT_EQ(m_pane.guideButton->text(), "Troubleshooting Guide");
    EXPECT_FALSE(m_pane.mDetailStatusTextField->isVisible());

    printer->printerInfo()->setPrinterStatus(TMXPrinterInfo::kInactive);
    printer->printerInfo()->setPaperInfo({});
    m_pane.updatedPrinterInformation(printer);
    EXPECT_EQ(m_pane.mStatusTextField->text(), "Inactive");
    EXPECT_EQ(m_pane.guideButton->text(), "Troubleshooting Guide"); // an inactive printer keeps the title
    // Without trays the table disappears together with its heading, instead of showing an empty
    // table.
    EXPECT_FALSE(m_pane.mPaperTableView()->isVisible());
    EXPECT_FALSE(m_pane.paperInformationLabel->isVisible());
}
