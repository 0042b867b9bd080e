/*
 * Fills a horizontal strip with one checkable button for each picture that loads from a folder,
 * and reports the one chosen. updateViewWithContentsOfPath() remembers the folder and passes on
 * its file names; updateViewFromPreferences() makes the buttons from m_contentsArray. A click
 * records the picture's full path, leaves that button alone checked and gives its picture to the
 * management controller when there is one.
 */
#include "app/windows/TMXAddApplicationScrollView.h"

#include "app/shell/TMXButton.h"
#include "app/windows/TMXApplicationManagementController.h"
#include "platform/gui/ClipView.h"
#include "platform/gui/FocusOrder.h"

#include <QApplication>
#include <QDir>
#include <QPalette>

#include <cmath>

TMXAddApplicationScrollView::TMXAddApplicationScrollView(const QSizeF& size, QWidget* parent)
    : TMXClipView(size, kHorizontal, parent)
{
    const qreal w = size.width();
    const qreal h = size.height();
    m_backButtonFrame = QRectF(0, 0, kArrowSize, h);
    m_forwardButtonFrame = QRectF(w - kArrowSize, 0, kArrowSize, h);
    // The strip gets what the two arrows leave, cut to a whole number.
    m_iconViewFrame = QRectF(kArrowSize, 0, std::trunc(w - 2 * kArrowSize), h);
    m_seperation = 0;
    m_pageShift = kItemWidth;
    setArrowImages(QStringLiteral("left.bmp"), QStringLiteral("right.bmp"));
    m_iconViewBackgroundColor = QApplication::palette().color(QPalette::Window);
    addAccessoryView();
}

QStringList TMXAddApplicationScrollView::listing(const QString& directory)
{
    // QDir takes a null path as the current directory, whose files would be listed instead.
    if (directory.isNull())
        return {};
    // Sorting by name gives a stable order, which setFileNameByTag() needs to turn an index back
    // into a file.
    return QDir(directory).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

void TMXAddApplicationScrollView::updateViewWithContentsOfPath(const QString& directory)
{
    m_resourcePath = directory;
    QVariantList names;
    for (const QString& name : listing(directory))
        names << name;
    updateViewWithContentArray(names);
}

void TMXAddApplicationScrollView::updateViewFromPreferences()
{
    const QRectF container = containerFrameInStrip();
    const qreal width = std::trunc(container.width());
    const qreal height = container.height();
    m_backNavigationButton->setEnabled(false);
    m_forwardNavigationButton->setEnabled(false);
    qreal x = 0;
    const QDir folder(m_resourcePath);
    for (qsizetype i = 0; i < m_contentsArray.size(); ++i) {
        const QString name = m_contentsArray.at(i).toString();
        const QPixmap image(folder.filePath(name));
        // A file that is no picture uses up an index but no place: if the second of three fails to
        // load, the buttons tagged 0 and 2 stand side by side.
        if (image.isNull())
            continue;
        auto* button = new TMXButton(m_iconContainerView);
        button->setObjectName(QStringLiteral("iconChoice%1").arg(i));
        button->setCheckable(true);
        button->setTag(int(i));
        button->setFlat(true);
        button->setImagePosition(TMXButton::ImagePosition::ImageOnly);
        button->setIconSize(QSize(kImageSide, kImageSide));
        button->setImage(
            image.scaled(kImageSide, kImageSide, Qt::KeepAspectRatio, Qt::SmoothTransformation));
        button->setMessage(name);
        button->setToolTip(name);
        // A picture only: named by its file for those who do not see it.
        button->setAccessibleName(name);
        connect(button, &TMXButton::clicked, this, [this, button] { launchApp(button); });
        m_iconContainerView->addSubview(button, QRectF(x, 0, kItemWidth, height));
        x += kItemWidth;
        // Tested after x has moved past the new button: in a width of three items, three buttons
        // leave the arrow off and a fourth turns it on.
        if (x > width)
            m_forwardNavigationButton->setEnabled(true);
    }
    // Five buttons in a width of three items give 5 + 1 - 3 = 3 item widths.
    m_maxScrollAllowed = int(x + kItemWidth - width);
    // The choices take their place in Tab's way through the window.
    FocusOrder::followLayout(window());
}

void TMXAddApplicationScrollView::setFileNameByTag(int index)
{
    // The folder is read again, so the index counts in its present listing; one out of range
    // leaves the earlier choice standing.
    const QStringList names = listing(m_resourcePath);
    if (index >= 0 && index < names.size())
        m_selectedImageFilename = QDir(m_resourcePath).filePath(names.at(index));
}

void TMXAddApplicationScrollView::launchApp(TMXButton* button)
{
    // The button keeps the name it shows: a file added to the folder since cannot shift the choice.
    m_selectedImageFilename = QDir(m_resourcePath).filePath(button->message());
    // Clicking the button already checked would toggle it off; this loop checks it again, so one
    // choice stays marked.
    for (TMXButton* other : m_iconContainerView->findChildren<TMXButton*>(Qt::FindDirectChildrenOnly))
        other->setChecked(other == button);
    if (TMXApplicationManagementController* controller
        = TMXApplicationManagementController::sharedInstance())
        controller->updateIcon(button->image());
}
