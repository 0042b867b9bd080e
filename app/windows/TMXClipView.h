#pragma once

#include "platform/gui/ClipView.h"

#include <QColor>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QRectF>
#include <QVariantList>
#include <QWidget>

// A strip of icon buttons that pages: a clipped container of buttons between two arrow buttons that scroll
// it by one page. Frames are given with the origin at the lower left, y growing upward, in points. The base
// lays out one plain button per item; the strip kinds replace the layout. Main thread.
class TMXClipView : public QWidget
{
public:
    static constexpr int kHorizontal = 1;
    static constexpr int kVertical = 0;
    static constexpr int kArrowSize = 15;

    // The horizontal base strip for a frame of that size.
    TMXClipView(const QSizeF& size, QWidget* parent);
    ~TMXClipView() override;

    // Rebuilds the strip for the items: a new, empty container on its first page, then the kind's layout.
    void updateViewWithContentArray(const QVariantList& contents);
    // Empties the strip's container.
    void replaceAllSubviews();
    void shiftBack(QObject* sender);
    void shiftForward(QObject* sender);
    // The kind's layout of the current contents.
    virtual void updateViewFromPreferences();
    void setIconViewBackgroundColor(const QColor& color);

    int pageShift() const { return m_pageShift; }
    void setPageShift(int shift) { m_pageShift = shift; }
    int seperation() const { return m_seperation; }
    void setSeperation(int seperation) { m_seperation = seperation; }
    int backwardPaging() const { return m_backwardPaging; }
    void setBackwardPaging(int offset) { m_backwardPaging = offset; }
    int maxScrollAllowed() const { return m_maxScrollAllowed; }
    void setMaxScrollAllowed(int limit) { m_maxScrollAllowed = limit; }
    int viewAlignment() const { return m_viewAlignment; }
    const QRectF& backButtonFrame() const { return m_backButtonFrame; }
    void setBackButtonFrame(const QRectF& frame) { m_backButtonFrame = frame; }
    const QRectF& forwardButtonFrame() const { return m_forwardButtonFrame; }
    void setForwardButtonFrame(const QRectF& frame) { m_forwardButtonFrame = frame; }
    const QRectF& iconViewFrame() const { return m_iconViewFrame; }
    void setIconViewFrame(const QRectF& frame) { m_iconViewFrame = frame; }
    const QVariantList& contentsArray() const { return m_contentsArray; }
    ClipView* iconContainerView() const { return m_iconContainerView; }
    QPushButton* backNavigationButton() const { return m_backNavigationButton; }
    QPushButton* forwardNavigationButton() const { return m_forwardNavigationButton; }
    const QColor& iconViewBackgroundColor() const { return m_iconViewBackgroundColor; }

protected:
    // initWithFrame:style: the platform set-up and the alignment only; the kind sets the rest, then calls
    // addAccessoryView.
    TMXClipView(const QSizeF& size, int alignment, QWidget* parent);

    // The arrows at their frames (disabled), then the container.
    void addAccessoryView();
    void addIconContainerView();
    // The common steps of a rebuild, for the kinds that keep their items in lists of their own.
    void rebuildContents();
    virtual qsizetype contentsCount() const { return m_contentsArray.size(); }
    // The container's bounds in the strip's coordinates (lower-left origin).
    QRectF containerFrameInStrip() const;
    void setArrowImages(const QString& back, const QString& forward);
    void placeInStrip(QWidget* child, const QRectF& frame);
    void resizeEvent(QResizeEvent* event) override;

    QPointer<QPushButton> m_backNavigationButton;
    QPointer<QPushButton> m_forwardNavigationButton;
    QPointer<ClipView> m_iconContainerView;
    QVariantList m_contentsArray;
    int m_backwardPaging = 0;
    int m_maxScrollAllowed = 0;
    int m_pageShift = 0;
    int m_seperation = 0;
    QRectF m_backButtonFrame;
    QRectF m_forwardButtonFrame;
    QRectF m_iconViewFrame;
    QPixmap m_backButtonImage;
    QPixmap m_forwardButtonImage;
    QColor m_iconViewBackgroundColor;
    int m_viewAlignment = kHorizontal;

private:
    void scrollContainer();
    // A strip item that takes the keyboard focus is paged into view, as the arrows would bring it.
    void pageToFocusedItem(QWidget* focused);

    QMetaObject::Connection m_focusWatch;
};
