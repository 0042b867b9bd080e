/*
 * Builds the two windows in code and hands their widgets out through public pointers, with no
 * behaviour connected here. The constructor builds the supplies window first and the preferences
 * dialog second, as the dialog takes the first window for its parent. Small helpers create the
 * labels, name them and set their text format and font; the build methods then place the widgets
 * in nested layouts. One smart pointer owns the supplies window and Qt's parent links delete the
 * rest with it, so the public pointers are dead once this object is gone.
 */
#include "ordering/OrdalisInterface.h"

#include "ordering/OrdalisConstants.h"
#include "platform/gui/NamedImage.h"
#include "platform/gui/PaletteColors.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFocusEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int kWindowWidth = 640;
constexpr int kGaugeColumnWidth = 170;
constexpr int kPreferenceWindowWidth = 420;
constexpr int kSectionSpacing = 18;

// Returns the widget with its own type, so a call can name a new widget and assign it to a member
// in one expression.
template <typename Widget> Widget* outlet(Widget* widget, const char* name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

// A label for a translated text: shown as plain text, never as markup.
QLabel* textField(
    QWidget* parent, const char* name, bool wraps, qreal pointSizeFactor = 1, bool bold = false)
{
    QLabel* label = outlet(new QLabel(parent), name);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(wraps);
    QFont font = label->font();
    font.setBold(bold);
    // The factor scales the font the label starts with: 1.4 makes a 10-point font 14 points.
    font.setPointSizeF(font.pointSizeF() * pointSizeFactor);
    label->setFont(font);
    return label;
}

// A label that holds a link. Tab lands on the link itself, which shows where the focus is; a plain label
// takes the focus first with nothing to show for it and the link only at the next press.
class LinkLabel : public QLabel
{
public:
    using QLabel::QLabel;

protected:
    void focusInEvent(QFocusEvent* event) override
    {
        QLabel::focusInEvent(event);
        // Focus gained by a mouse click or a window activation carries another reason and stays
        // where it is. The direction is passed on, so Shift+Tab goes backwards and does not turn
        // round at the label.
        if (event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason)
            focusNextPrevChild(event->reason() == Qt::TabFocusReason);
    }
};

QLabel* linkField(QWidget* parent, const char* name)
{
    QLabel* label = outlet(new LinkLabel(parent), name);
    // Rich text lets an anchor in the label's text act as a link; plain words put beside it have
    // to be HTML-escaped.
    label->setTextFormat(Qt::RichText);
    label->setTextInteractionFlags(Qt::TextBrowserInteraction);
    // With this off, Qt reports a click through linkActivated and opens nothing itself; a slot has
    // to act on it.
    label->setOpenExternalLinks(false);
    QFont font(Ordalis::kLinkFontFamily);
    font.setPixelSize(Ordalis::kLinkFontSize);
    label->setFont(font);
    QPalette palette = label->palette();
    // The link colour is worked out once, against the window colour of this moment; a later
    // palette change does not recompute it.
    palette.setColor(QPalette::Link, PaletteColors::readableOn(Qt::blue, palette.color(QPalette::Window)));
    label->setPalette(palette);
    return label;
}

} // namespace

OrdalisInterface::OrdalisInterface()
{
    buildTonerWindow();
    buildPreferenceWindow();
}

// Defined here and not in the header, where QWidget is merely declared: the unique_ptr needs the
// complete type to delete it.
OrdalisInterface::~OrdalisInterface() = default;

void OrdalisInterface::buildTonerWindow()
{
    m_tonerWindow = std::make_unique<QWidget>();
    QWidget* window = tonerWindow = outlet(m_tonerWindow.get(), "tonerWindow");
    // The fixed width gives the wrapping labels their line length, so a longer translation there
    // needs more height, not more width.
    window->setFixedWidth(kWindowWidth);

    titleText = textField(window, "titleText", true, 1.4, true);
    subTitleText = textField(window, "subTitleText", true);

    onlineOrderTitle = textField(window, "onlineOrderTitle", false, 1.1, true);
    onlineOrderSubTitle = textField(window, "onlineOrderSubTitle", true);
    onlineLink = linkField(window, "onlineLink");
    phoneOrderTitle = textField(window, "phoneOrderTitle", false, 1.1, true);
    phoneOrderSubTitle = textField(window, "phoneOrderSubTitle", true);
    country = outlet(new QComboBox(window), "country");
    country->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    phoneNumber = textField(window, "phoneNumber", false);
    phoneNumber->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // This font replaces the one textField chose, bold flag included, which is why bold is set
    // again below.
    QFont phoneFont(Ordalis::kPhoneFontFamily);
    phoneFont.setPixelSize(Ordalis::kPhoneFontSize);
    phoneFont.setBold(true);
    phoneNumber->setFont(phoneFont);
    QPalette phonePalette = phoneNumber->palette();
    phonePalette.setColor(QPalette::WindowText,
                          PaletteColors::readableOn(Qt::blue, phonePalette.color(QPalette::Window)));
    phoneNumber->setPalette(phonePalette);
    environmentTitle = textField(window, "environmentTitle", false, 1.1, true);
    environmentSubTitle = textField(window, "environmentSubTitle", true);
    environmentLink = linkField(window, "environmentLink");

    tonerLevelTitle = textField(window, "tonerLevelTitle", true, 1, true);
    tonerLevelTitle->setAlignment(Qt::AlignHCenter);
    tonerLevel = outlet(new QLabel(window), "tonerLevel");
    tonerLevel->setAlignment(Qt::AlignCenter);
    tonerLevel->setPixmap(NamedImage::imageNamed(Ordalis::kUnknownGaugeImage));
    serviceTag = textField(window, "serviceTag", true);
    serviceTag->setAlignment(Qt::AlignHCenter);
    serviceTag->setTextInteractionFlags(Qt::TextSelectableByMouse);
    serviceTag->setText(Ordalis::kServiceTagLabel);
    serviceTag->hide();

    preferencesButton = outlet(new QPushButton(QStringLiteral("Preferences…"), window), "preferencesButton");
    closeButton = outlet(new QPushButton(QStringLiteral("Close"), window), "closeButton");
    closeButton->setDefault(true);

    auto* orders = new QVBoxLayout;
    orders->addWidget(onlineOrderTitle);
    orders->addWidget(onlineOrderSubTitle);
    orders->addWidget(onlineLink);
    orders->addSpacing(kSectionSpacing);
    orders->addWidget(phoneOrderTitle);
    orders->addWidget(phoneOrderSubTitle);
    auto* phone = new QHBoxLayout;
    phone->addWidget(country);
    phone->addSpacing(12);
    phone->addWidget(phoneNumber, 1);
    orders->addLayout(phone);
    orders->addSpacing(kSectionSpacing);
    orders->addWidget(environmentTitle);
    orders->addWidget(environmentSubTitle);
    orders->addWidget(environmentLink);
    orders->addStretch(1);

    auto* separator = new QFrame(window);
    separator->setFrameShape(QFrame::VLine);
    separator->setFrameShadow(QFrame::Sunken);

    auto* gauge = new QVBoxLayout;
    gauge->addWidget(tonerLevelTitle);
    gauge->addWidget(tonerLevel);
    gauge->addWidget(serviceTag);
    gauge->addStretch(1);
    auto* gaugeColumn = new QWidget(window);
    gaugeColumn->setFixedWidth(kGaugeColumnWidth);
    // Setting the layout makes the column widget the parent of the three labels, so the fixed
    // width holds for all of them.
    gaugeColumn->setLayout(gauge);
    gauge->setContentsMargins(0, 0, 0, 0);

    auto* body = new QHBoxLayout;
    body->addLayout(orders, 1);
    body->addWidget(separator);
    body->addWidget(gaugeColumn);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(preferencesButton);
    buttons->addStretch(1);
    buttons->addWidget(closeButton);

    auto* root = new QVBoxLayout(window);
    root->setContentsMargins(20, 20, 20, 16);
    root->addWidget(titleText);
    root->addWidget(subTitleText);
    root->addSpacing(kSectionSpacing);
    root->addLayout(body, 1);
    root->addSpacing(kSectionSpacing);
    root->addLayout(buttons);
}

void OrdalisInterface::buildPreferenceWindow()
{
    QDialog* window = preferenceWindow = outlet(new QDialog(tonerWindow), "preferenceWindow");
    window->setFixedWidth(kPreferenceWindowWidth);
    // Modality takes effect when the dialog is shown, and then blocks input to the supplies
    // window.
    window->setModal(true);

    checkBox = outlet(new QCheckBox(window), "checkBox");
    checkBoxText = textField(window, "checkBoxText", true);
    note = textField(window, "note", false, 1, true);
    noteText = textField(window, "noteText", true);
    okButton = outlet(new QPushButton(QStringLiteral("OK"), window), "okButton");
    cancelButton = outlet(new QPushButton(QStringLiteral("Cancel"), window), "cancelButton");
    // Buttons in a dialog are auto-default, so Return presses OK until the focus moves to Cancel.
    okButton->setDefault(true);

    auto* choice = new QHBoxLayout;
    // A check box cannot wrap its own text, so the caption is a label of its own; the top
    // alignment keeps the box beside the caption's first line.
    choice->addWidget(checkBox, 0, Qt::AlignTop);
    choice->addWidget(checkBoxText, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cancelButton);
    buttons->addWidget(okButton);

    auto* root = new QVBoxLayout(window);
    root->setContentsMargins(20, 20, 20, 16);
    root->addLayout(choice);
    root->addSpacing(kSectionSpacing);
    root->addWidget(note);
    root->addWidget(noteText);
    root->addSpacing(kSectionSpacing);
    root->addLayout(buttons);
}
