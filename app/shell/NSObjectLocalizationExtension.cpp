/*
 * Replaces the text a widget currently shows with its translation, choosing by the object's class
 * which texts to touch. localizedStrings is the entry point: it tests classes in turn and hands
 * labels, headers and menu bars to the helpers. The shown text is itself the lookup key, so call
 * it while the object still holds keys; a second call would look up translated text. Child widgets
 * are not visited, so each must be passed in itself, though a button group does translate its
 * buttons. Objects of other classes are left unchanged.
 */
#include "app/shell/NSObjectLocalizationExtension.h"

#include "app/shell/TMXHoverButton.h"
#include "app/shell/TMXShellServices.h"
#include "app/shell/TMXSystemFont.h"
#include "app/shell/TMXTableView.h"
#include "app/shell/TMXTextMetrics.h"
#include "model/TMXApplicationData.h"
#include "platform/core/Bundle.h"
#include "platform/core/BundleStrings.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTextEdit>
#include <QToolButton>
#include <QTreeView>
#include <QTreeWidget>

#include <typeinfo>

namespace NSObjectLocalizationExtension {

namespace {

constexpr int kWrappedLabelHeight = 32;
constexpr int kWrappedLabelPointSize = 12;

QString tr(const QString& text)
{
    return TMXShellServices::translated(text);
}

// Matches the exact dynamic class, so a subclass of QLabel does not count as a QLabel here and
// stays untranslated. The object must not be null, because typeid of a dereferenced null pointer
// throws.
template <typename T>
bool is(const QObject* object)
{
    return typeid(*object) == typeid(T);
}

void translateHeaders(QAbstractItemModel* model, int columns)
{
    for (int column = 0; column < columns; ++column)
        model->setHeaderData(column, Qt::Horizontal,
                             tr(model->headerData(column, Qt::Horizontal).toString()));
}

void translateLabel(QLabel* label)
{
    const QString text = tr(label->text());
    // The width is measured in the application font, not the label's own. A translation 130 wide
    // in a label 100 wide wraps within those 100 and takes the height and font size above; one of
    // exactly 100 does not trigger this.
    if (TMXTextMetrics::getRequiredWidthOf(text, QApplication::font()) > label->width()) {
        label->setWordWrap(true);
        label->resize(label->width(), kWrappedLabelHeight);
        label->setFont(TMXSystemFont::systemFontOfSize(kWrappedLabelPointSize));
    }
    // Plain text is set first, so a translation containing angle brackets is shown literally.
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
}

void translateApplicationMenu(QMenuBar* menuBar)
{
    const QList<QAction*> menus = menuBar->actions();
    if (menus.isEmpty() || !menus.first()->menu())
        return;
    const QString applicationName = TMXApplicationData::getApplicationName();
    for (QAction* item : menus.first()->menu()->actions()) {
        QString title = item->text();
        // The name goes in before the lookup, so the key looked up already contains the actual
        // application name.
        title.replace(QLatin1String("Korvane Nexolt"), applicationName);
        item->setText(BundleStrings::localizedStringForKey(Bundle::main(), title, title));
    }
}

bool isWindowOrDirectSubclass(const QObject* object)
{
    if (is<QMainWindow>(object) || is<QDialog>(object))
        return true;
    // Classes without their own meta-object report their base's: they count as direct subclasses too.
    const QMetaObject* meta = object->metaObject();
    // Looks one level up only: a class with its own meta-object directly under QDialog matches,
    // one two such levels down does not.
    for (const QMetaObject* base : {meta, meta->superClass()})
        if (base && (base == &QMainWindow::staticMetaObject || base == &QDialog::staticMetaObject))
            return object->isWidgetType() && static_cast<const QWidget*>(object)->isWindow();
    return false;
}

} // namespace

void localizedStrings(QObject* object)
{
    if (!object)
        return;
    if (is<QButtonGroup>(object)) {
        for (QAbstractButton* button : static_cast<QButtonGroup*>(object)->buttons())
            button->setText(tr(button->text()));
    } else if (is<QTableWidget>(object) || is<QTableView>(object) || is<TMXTableView>(object)) {
        auto* table = static_cast<QTableView*>(object);
        if (table->model())
            translateHeaders(table->model(), table->model()->columnCount());
    } else if (is<QTreeWidget>(object) || is<QTreeView>(object)) {
        auto* outline = static_cast<QTreeView*>(object);
        // Only the first column's header is translated; a model without columns gives 0 and
        // changes nothing.
        if (outline->model())
            translateHeaders(outline->model(), qMin(1, outline->model()->columnCount()));
        outline->header()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    } else if (is<QComboBox>(object)) {
        auto* popUp = static_cast<QComboBox*>(object);
        QStringList titles;
        for (int i = 0; i < popUp->count(); ++i)
            titles.append(popUp->itemText(i));
        // Rebuilding brings back only the texts: icons, item data and the chosen entry are gone,
        // so translate before setting those.
        popUp->clear();
        for (const QString& title : titles)
            popUp->addItem(tr(title));
    } else if (is<QPushButton>(object) || is<QCheckBox>(object) || is<QRadioButton>(object)
               || is<QToolButton>(object) || is<TMXHoverButton>(object)) {
        auto* button = static_cast<QAbstractButton*>(object);
        button->setText(tr(button->text()));
    } else if (is<QLabel>(object)) {
        translateLabel(static_cast<QLabel*>(object));
    } else if (is<QLineEdit>(object)) {
        auto* field = static_cast<QLineEdit*>(object);
        field->setText(tr(field->text()));
    } else if (isWindowOrDirectSubclass(object)) {
        auto* window = static_cast<QWidget*>(object);
        window->setWindowTitle(tr(window->windowTitle()));
    } else if (is<QTextEdit>(object)) {
        auto* view = static_cast<QTextEdit*>(object);
        view->setPlainText(tr(view->toPlainText()));
    } else if (is<QPlainTextEdit>(object)) {
        auto* view = static_cast<QPlainTextEdit*>(object);
        view->setPlainText(tr(view->toPlainText()));
    } else if (is<QTabWidget>(object)) {
        auto* tabs = static_cast<QTabWidget*>(object);
        for (int i = 0; i < tabs->count(); ++i)
            tabs->setTabText(i, tr(tabs->tabText(i)));
    } else if (is<QMenuBar>(object)) {
        translateApplicationMenu(static_cast<QMenuBar*>(object));
    }
}

} // namespace NSObjectLocalizationExtension
