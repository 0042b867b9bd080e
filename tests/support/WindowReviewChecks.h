#pragma once

#include "platform/gui/FocusOrder.h"
#include "platform/gui/PaletteColors.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QButtonGroup>
#include <QComboBox>
#include <QHash>
#include <QHeaderView>
#include <QImage>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTabBar>
#include <QTest>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

// What a reviewer checks on any window of the suite: no text is cut off, no text is a placeholder, every
// control has a name a screen reader can say, Tab walks the controls as the eye reads them, and every text
// is readable and every picture can be made out on what it is drawn on. Each finding is reported with the
// widget's name.
namespace WindowReview {

inline QString nameOf(const QWidget* widget)
{
    QString name = widget->objectName();
    for (const QWidget* parent = widget->parentWidget(); name.isEmpty() && parent;
         parent = parent->parentWidget())
        name = QStringLiteral("child of ") + parent->objectName();
    return name + QStringLiteral(" (") + QString::fromLatin1(widget->metaObject()->className()) + ")";
}

inline std::string namesOf(const QList<QWidget*>& widgets)
{
    QStringList names;
    for (const QWidget* widget : widgets)
        names << (widget ? nameOf(widget) : QStringLiteral("(nothing)"));
    return names.join(QLatin1String(", ")).toStdString();
}

inline bool isShown(const QWidget* widget, const QWidget* window)
{
    return widget->isVisibleTo(window) && widget->width() > 0 && widget->height() > 0;
}

// The text of every shown label fits its box on the lines it has.
inline void textFits(const QWidget* window)
{
    for (const QLabel* label : window->findChildren<QLabel*>()) {
        if (!isShown(label, window) || label->text().isEmpty())
            continue;
        const QRect box = label->contentsRect();
        const QFontMetrics metrics(label->font());
        if (label->wordWrap()) {
            EXPECT_LE(label->heightForWidth(box.width()), box.height() + 1) << nameOf(label).toStdString();
        } else {
            // Rich text is measured by what it shows, not by its markup.
            const bool rich = label->textFormat() == Qt::RichText
                || (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text()));
            const QString shown
                = rich ? QTextDocumentFragment::fromHtml(label->text()).toPlainText() : label->text();
            EXPECT_LE(metrics.horizontalAdvance(shown), box.width()) << nameOf(label).toStdString();
            EXPECT_LE(metrics.height(), box.height() + 2) << nameOf(label).toStdString();
        }
    }
    for (const QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
        if (!isShown(button, window) || button->text().isEmpty())
            continue;
        EXPECT_LE(button->sizeHint().width(), button->width() + 1) << nameOf(button).toStdString();
    }
    for (const QTabBar* tabs : window->findChildren<QTabBar*>())
        for (int i = 0; isShown(tabs, window) && i < tabs->count(); ++i)
            EXPECT_LE(tabs->fontMetrics().horizontalAdvance(tabs->tabText(i)), tabs->tabRect(i).width())
                << tabs->tabText(i).toStdString();
}

// No shown text is a stand-in for a value.
inline void noPlaceholders(const QWidget* window)
{
    for (const QLabel* label : window->findChildren<QLabel*>()) {
        if (!isShown(label, window))
            continue;
        for (const char* marker : {"%1", "%@", "%d", "Label", "TextField", "TODO", "placeholder"})
            EXPECT_FALSE(label->text().contains(QLatin1String(marker))) << nameOf(label).toStdString();
    }
}

// Every shown control has a name that a screen reader can say: its own text, or, for a control that shows
// only a picture, an accessible name.
inline void controlsAreNamed(const QWidget* window)
{
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
        if (!isShown(button, window))
            continue;
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(button);
        ASSERT_NE(accessible, nullptr) << nameOf(button).toStdString();
        EXPECT_FALSE(accessible->text(QAccessible::Name).trimmed().isEmpty())
            << nameOf(button).toStdString();
    }
}

// A widget that Tab stops at: shown, enabled, taking focus by Tab and not handing it on to another.
inline bool isTabStop(const QWidget* widget, const QWidget* window)
{
    return widget != window && widget->window() == window && isShown(widget, window) && widget->isEnabled()
        && (widget->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && !widget->focusProxy();
}

// A control that a user operates, which Tab must reach (scroll bars, headers and the arrows of a tab bar,
// which the keys of the view or bar they serve work, excepted).
inline bool isOperable(const QWidget* widget)
{
    if (qobject_cast<const QScrollBar*>(widget) || qobject_cast<const QHeaderView*>(widget)
        || qobject_cast<const QTabBar*>(widget->parentWidget()))
        return false;
    return qobject_cast<const QAbstractButton*>(widget) || qobject_cast<const QComboBox*>(widget)
        || qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QAbstractSpinBox*>(widget)
        || qobject_cast<const QAbstractSlider*>(widget) || qobject_cast<const QAbstractItemView*>(widget)
        || qobject_cast<const QTabBar*>(widget);
}

// The tab stops in the order of the window's focus chain.
inline QList<QWidget*> tabChain(QWidget* window)
{
    QList<QWidget*> chain;
    const qsizetype limit = window->findChildren<QWidget*>().size() + 1;
    QWidget* widget = window->nextInFocusChain();
    for (qsizetype step = 0; widget && widget != window && step < limit;
         ++step, widget = widget->nextInFocusChain())
        if (isTabStop(widget, window) && !chain.contains(widget))
            chain << widget;
    return chain;
}

// Exclusive radio buttons of one group (a button group, or auto-exclusive under one parent).
inline bool inOneRadioGroup(const QWidget* first, const QWidget* second)
{
    const auto* a = qobject_cast<const QRadioButton*>(first);
    const auto* b = qobject_cast<const QRadioButton*>(second);
    if (!a || !b)
        return false;
    if (a->group() || b->group())
        return a->group() == b->group() && a->group()->exclusive();
    return a->autoExclusive() && b->autoExclusive() && a->parentWidget() == b->parentWidget();
}

// What Tab must leave as it is: the selection of every list, the current entry of every choice and tab bar,
// every check box.
inline QStringList choices(const QWidget* window)
{
    QStringList state;
    for (const QWidget* widget : window->findChildren<QWidget*>()) {
        QStringList value;
        if (qobject_cast<const QHeaderView*>(widget))
            continue;
        if (const auto* view = qobject_cast<const QAbstractItemView*>(widget)) {
            for (const QModelIndex& index :
                view->selectionModel() ? view->selectionModel()->selectedIndexes() : QModelIndexList())
                value << QString::number(index.row()) + ',' + QString::number(index.column());
            value.sort();
        } else if (const auto* choice = qobject_cast<const QComboBox*>(widget)) {
            value << QString::number(choice->currentIndex());
        } else if (const auto* tabs = qobject_cast<const QTabBar*>(widget)) {
            value << QString::number(tabs->currentIndex());
        } else if (const auto* button = qobject_cast<const QAbstractButton*>(widget);
                   button && button->isCheckable()) {
            value << (button->isChecked() ? QStringLiteral("on") : QStringLiteral("off"));
        } else {
            continue;
        }
        state << nameOf(widget) + ": " + value.join(' ');
    }
    return state;
}

// Tab reaches every control a user can operate, once each, in reading order, shows where it is, and chooses
// nothing on its way.
inline void tabFollowsLayout(QWidget* window)
{
    const QList<QWidget*> chain = tabChain(window);
    QList<QWidget*> expected;
    for (QWidget* widget : FocusOrder::readingOrder(window, true))
        if (isTabStop(widget, window))
            expected << widget;
    EXPECT_EQ(namesOf(chain), namesOf(expected)) << "the focus chain against the reading order";
    for (QWidget* widget : window->findChildren<QWidget*>()) {
        if (widget->window() != window || !isOperable(widget) || !isShown(widget, window)
            || !widget->isEnabled())
            continue;
        QWidget* target = widget;
        while (target->focusProxy())
            target = target->focusProxy();
        // Tab reaches a group of radio buttons at its checked one, and the arrows the others.
        const bool inReachedGroup = std::any_of(
            chain.cbegin(), chain.cend(), [target](const QWidget* stop) { return inOneRadioGroup(stop, target); });
        EXPECT_TRUE(chain.contains(target) || inReachedGroup)
            << nameOf(widget).toStdString() << " is out of Tab's reach";
    }
    if (chain.isEmpty())
        return;

    // Tab stops at one button of a radio group; the arrows move within it.
    QList<QWidget*> pressed;
    for (QWidget* widget : chain)
        if (pressed.isEmpty() || !inOneRadioGroup(pressed.last(), widget))
            pressed << widget;

    // As a user would: Tab pressed from the first control, with the window active so that every focus
    // handler runs.
    if (window->isVisible() && !window->isActiveWindow()) {
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window)) << nameOf(window).toStdString();
    }
    QWidget* const focused = window->focusWidget();
    const QStringList before = choices(window);
    // Styles show a focus that the keyboard moved.
    window->setAttribute(Qt::WA_KeyboardFocusChange);
    if (QWidget* now = window->focusWidget())
        now->clearFocus();
    QImage withoutFocus = chain.first()->grab().toImage();
    chain.first()->setFocus(Qt::TabFocusReason);
    // A label's links take a press each before Tab leaves it. Each control shows that it has the focus (as
    // far as a window on screen shows it): its picture once Tab has left it differs from its last one with
    // the focus, or, when Tab went on into a control it holds, from its picture before it had the focus (a
    // container that takes the focus only to hand it on shows nothing of its own).
    QList<QWidget*> visited {window->focusWidget()};
    QImage withFocus = visited.last()->grab().toImage();
    if (window->isActiveWindow() && visited.last() == chain.first()) {
        EXPECT_NE(withFocus, withoutFocus)
            << nameOf(visited.last()).toStdString() << " shows no focus when Tab reaches it";
    }
    for (qsizetype press = 1; visited.size() <= pressed.size() && press < 3 * chain.size(); ++press) {
        if (!window->focusWidget())
            break;
        QWidget* const upcoming = visited.size() < pressed.size() ? pressed.at(visited.size()) : nullptr;
        const QImage upcomingWithout = upcoming ? upcoming->grab().toImage() : QImage();
        QTest::keyClick(window->focusWidget(), Qt::Key_Tab);
        QWidget* left = visited.last();
        if (window->focusWidget() == left) {
            withFocus = left->grab().toImage();
            continue;
        }
        if (window->isActiveWindow()) {
            const bool intoItsOwn = window->focusWidget() && left->isAncestorOf(window->focusWidget());
            EXPECT_NE(intoItsOwn ? withoutFocus : left->grab().toImage(), withFocus)
                << nameOf(left).toStdString() << " shows no focus";
        }
        if (visited.size() == pressed.size())
            break;
        visited << window->focusWidget();
        withoutFocus = visited.last() == upcoming ? upcomingWithout : QImage();
        withFocus = visited.last()->grab().toImage();
        // It shows the focus as soon as Tab reaches it, not only after a further press.
        if (window->isActiveWindow() && !withoutFocus.isNull()) {
            EXPECT_NE(withFocus, withoutFocus)
                << nameOf(visited.last()).toStdString() << " shows no focus when Tab reaches it";
        }
    }
    EXPECT_EQ(namesOf(visited), namesOf(pressed)) << "Tab pressed from the first control";
    EXPECT_EQ(choices(window).join('\n').toStdString(), before.join('\n').toStdString()) << "Tab chose";
    if (focused)
        focused->setFocus(Qt::OtherFocusReason);
}

// The colour most pixels of a count have.
inline QColor commonest(const QHash<QRgb, int>& counts)
{
    const auto most = std::max_element(counts.cbegin(), counts.cend());
    return QColor::fromRgb(most == counts.cend() ? 0 : most.key());
}

// The colour that covers most of the widget's box in the picture of its window: what its text is drawn on.
inline QColor backgroundOf(const QWidget* widget, const QWidget* window, const QImage& picture)
{
    const qreal scale = picture.devicePixelRatio();
    const QRect box = QRect(QPoint(widget->mapTo(window, QPoint(0, 0)) * scale), widget->size() * scale)
                          .intersected(picture.rect());
    QHash<QRgb, int> counts;
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x)
            ++counts[picture.pixel(x, y)];
    return commonest(counts);
}

inline void expectReadable(const QColor& text, const QColor& background, const QString& what)
{
    EXPECT_GE(PaletteColors::contrast(text, background), PaletteColors::kTextContrast)
        << what.toStdString() << ": " << text.name().toStdString() << " on "
        << background.name().toStdString();
}

// The colours a label's text is drawn in: its palette's, and in rich text the links' and any it names.
inline QList<QColor> textColoursOf(const QLabel* label)
{
    QList<QColor> colours {label->palette().color(QPalette::Active, label->foregroundRole())};
    const bool rich = label->textFormat() == Qt::RichText
        || (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text()));
    if (!rich)
        return colours;
    if (label->text().contains(QLatin1String("<a ")))
        colours << label->palette().color(QPalette::Active, QPalette::Link);
    static const QRegularExpression named(QStringLiteral("color\\s*[:=]\\s*[\"']?([#\\w]+)"));
    for (auto match = named.globalMatch(label->text()); match.hasNext();)
        colours << QColor(match.next().captured(1));
    return colours;
}

// Every shown text has a contrast of at least 4.5:1 against what it is drawn on (a disabled control's text
// excepted, as it is meant to recede).
inline void textIsReadable(QWidget* window)
{
    const QImage picture = window->grab().toImage();
    for (const QLabel* label : window->findChildren<QLabel*>()) {
        if (!isShown(label, window) || !label->isEnabled() || label->text().trimmed().isEmpty())
            continue;
        const QColor background = backgroundOf(label, window, picture);
        for (const QColor& text : textColoursOf(label))
            expectReadable(text, background, nameOf(label));
    }
    for (const QWidget* editor : window->findChildren<QWidget*>()) {
        const auto* plain = qobject_cast<const QPlainTextEdit*>(editor);
        const auto* rich = qobject_cast<const QTextEdit*>(editor);
        if (!(plain || rich) || !isShown(editor, window) || !editor->isEnabled()
            || (plain ? plain->toPlainText() : rich->toPlainText()).trimmed().isEmpty())
            continue;
        const QWidget* viewport = plain ? plain->viewport() : rich->viewport();
        expectReadable(viewport->palette().color(QPalette::Active, QPalette::Text),
            backgroundOf(viewport, window, picture), nameOf(editor));
    }
}

// The colour that covers most of the ring of pixels just around the widget in the picture of its window:
// what a picture the widget shows without a face of its own is drawn on.
inline QColor surroundingsOf(const QWidget* widget, const QWidget* window, const QImage& picture)
{
    const qreal scale = picture.devicePixelRatio();
    const QRect box(QPoint(widget->mapTo(window, QPoint(0, 0)) * scale), widget->size() * scale);
    const QRect ring = box.adjusted(-2, -2, 2, 2).intersected(picture.rect());
    QHash<QRgb, int> counts;
    for (int y = ring.top(); y <= ring.bottom(); ++y)
        for (int x = ring.left(); x <= ring.right(); ++x)
            if (!box.contains(x, y))
                ++counts[picture.pixel(x, y)];
    return commonest(counts);
}

// Every picture of a shown control or label can be made out on what it is drawn on: a button's icon on its
// face, a label's picture on what lies around it (a disabled control's excepted, as it is meant to recede,
// and the widgets named, which are checked otherwise).
inline void picturesStandOut(QWidget* window, const QList<const QWidget*>& ignored = {})
{
    const QImage grabbed = window->grab().toImage();
    const auto check = [](const QPixmap& shown, const QColor& behind, const QWidget* widget) {
        // A picture that brings a ground of its own (a selection's backdrop) is read against that ground.
        QImage drawn(shown.size(), QImage::Format_ARGB32);
        drawn.fill(behind);
        QPainter(&drawn).drawPixmap(0, 0, shown);
        QHash<QRgb, int> counts;
        for (int y = 0; y < drawn.height(); ++y)
            for (int x = 0; x < drawn.width(); ++x)
                ++counts[drawn.pixel(x, y)];
        const QRgb ground = commonest(counts).rgb();
        const auto* button = qobject_cast<const QAbstractButton*>(widget);
        EXPECT_TRUE(PaletteColors::standsOutOn(shown.toImage(), QColor::fromRgb(ground)))
            << nameOf(widget).toStdString() << (button ? " \"" + button->text().toStdString() + "\"" : "")
            << ": its picture does not stand out on " << QColor::fromRgb(ground).name().toStdString();
    };
    for (const QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
        if (!isShown(button, window) || !button->isEnabled() || button->icon().isNull()
            || ignored.contains(button))
            continue;
        check(button->icon().pixmap(button->iconSize()), backgroundOf(button, window, grabbed), button);
    }
    for (const QLabel* label : window->findChildren<QLabel*>()) {
        if (!isShown(label, window) || !label->isEnabled() || label->pixmap().isNull()
            || ignored.contains(label))
            continue;
        check(label->pixmap(), surroundingsOf(label, window, grabbed), label);
    }
}

// The folder for screenshots: those under the dark palette go to a folder of their own.
inline QString screenshotFolder(const QString& folder)
{
    return qEnvironmentVariable("NEXOLT_PALETTE") == QLatin1String("dark") ? folder + QStringLiteral("/dark")
                                                                           : folder;
}

// The checks that hold for every window; the pictures of the widgets named are checked otherwise.
inline void reviewWidgets(QWidget* window, const QList<const QWidget*>& picturesCheckedOtherwise = {})
{
    controlsAreNamed(window);
    textFits(window);
    noPlaceholders(window);
    tabFollowsLayout(window);
    textIsReadable(window);
    picturesStandOut(window, picturesCheckedOtherwise);
}

} // namespace WindowReview
