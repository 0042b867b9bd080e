// The scan pane's controls, built in code with the frames of its interface.
#include "features/TMXPCScanSettingsView.h"

#include "app/TMXHoverButton.h"
#include "app/TMXPopUpButton.h"
#include "app/TMXShellServices.h"
#include "app/TMXStatusLabelView.h"
#include "app/TMXTableColumn.h"
#include "app/TMXTableView.h"
#include "app/TMXTextView.h"
#include "features/TMXFeatureConstants.h"
#include "features/TMXPCScanSettingsViewControls.h"
#include "features/TMXPaneSupport.h"
#include "settings/TMXStepper.h"
#include "platform/core/UserDefaults.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDialog>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSlider>
#include <QTabWidget>

using namespace TMXScan;

namespace {

// The two block heights plus 40 give the scrolled page its height: 175 + 372 + 40 = 587. A new row
// in a block needs room here, since the rows sit at fixed frames: the highest frame edge in the
// top block is 142 + 24 = 166, in the bottom block 340 + 28 = 368.
constexpr int kTopBlockHeight = 175;
constexpr int kBottomBlockHeight = 372;
constexpr int kNarrowWidth = 660;

// The suffix goes to the translation call as a separate argument, so that " :" does not become
// part of the lookup key.
QString tx(const QString& key, const QString& append = {})
{
    return TMXShellServices::translated(key, append);
}

// Takes text that is ready to show, unlike button(), checkBox() and matrix(), which translate
// their titles themselves. Callers therefore wrap the text in tx() first.
QLabel* label(QWidget* parent, const QString& name, const QString& text, const QRectF& frame)
{
    return TMXPaneSupport::label(parent, name, text, frame);
}

// Needs a T that can be built from a parent widget alone. The parent owns the result, so callers
// may keep the raw pointer but must not delete it.
template <typename T> T* make(QWidget* parent, const QString& name, const QRectF& frame)
{
    auto* widget = new T(parent);
    TMXPaneSupport::place(widget, name, frame);
    return widget;
}

QPushButton* button(QWidget* parent, const QString& name, const QString& title, const QRectF& frame)
{
    auto* widget = new QPushButton(tx(title), parent);
    TMXPaneSupport::place(widget, name, frame);
    return widget;
}

QCheckBox* checkBox(QWidget* parent, const QString& name, const QString& title, const QRectF& frame)
{
    auto* widget = new QCheckBox(tx(title), parent);
    TMXPaneSupport::place(widget, name, frame);
    return widget;
}

// Builds one radio button per title and uses the position in the list as the button's id, so
// reordering the titles changes which id stands for which choice. Needs at least one title and a
// frame for each. The group keeps its buttons exclusive apart from other radio buttons on the same
// parent, which matters on the bottom block, where three matrices share one widget.
QButtonGroup* matrix(
    QWidget* parent, const QString& name, const QStringList& titles, const QList<QRectF>& frames)
{
    auto* group = new QButtonGroup(parent);
    group->setObjectName(name);
    for (int cell = 0; cell < titles.size(); ++cell) {
        auto* radio = new QRadioButton(tx(titles.at(cell)), parent);
        // Object names are the group's name plus the id, such as autoRotationMatrix2 for the third
        // button.
        TMXPaneSupport::place(radio, name + QString::number(cell), frames.at(cell));
        group->addButton(radio, cell);
    }
    // Starts with the first choice selected, so checkedId() is 0 rather than -1 before stored
    // settings are applied.
    group->button(0)->setChecked(true);
    return group;
}

} // namespace

// Builds the whole pane in one pass. It dereferences m_controls at once, so that object must exist
// beforehand, and it is meant to run a single time, as another run would add a second set of
// widgets and connections. The tab pages come before createBasicTab() and createImageTab(), which
// use them as parents, and the label loop comes after both.
void TMXPCScanSettingsView::createControls()
{
    Controls& c = *m_controls;
    // 210 is the left edge of the tab view, after the profile column. The sum is 210 + 660 + 40 =
    // 910, while the tab view ends at 210 + 690 = 900, leaving a margin of 10.
    const int width = 210 + kNarrowWidth + 40;
    const int height = 620;
    resize(width, height);
    c.scanActivationLabel = label(this, "scanActivationLabel", tx("Scan to PC", " :"), {20, 588, 150, 20});
    c.scanActivationMatrix = new QButtonGroup(this);
    c.scanActivationMatrix->setObjectName("scanActivationMatrix");
    c.scanEnabledCell = new QRadioButton(tx("Enable"), this);
    TMXPaneSupport::place(c.scanEnabledCell, "scanEnabledCell", {180, 587, 120, 22});
    c.scanDisabledCell = new QRadioButton(tx("Disable"), this);
    TMXPaneSupport::place(c.scanDisabledCell, "scanDisabledCell", {310, 587, 120, 22});
    // The ids are named constants rather than positions, so code that reads the checked id must
    // compare it with these same constants.
    c.scanActivationMatrix->addButton(c.scanEnabledCell, kActivationEnabledTag);
    c.scanActivationMatrix->addButton(c.scanDisabledCell, kActivationDisabledTag);
    c.scanDisabledCell->setChecked(true);
    // idClicked fires when a button is clicked, not when setChecked() is called, so selecting a
    // cell from code does not enable Save through this handler.
    QObject::connect(
        c.scanActivationMatrix, &QButtonGroup::idClicked, [this](int) { setSaveButtonEnabled(true); });
    c.scanIDlabelView = make<TMXStatusLabelView>(this, "scanIDlabelView", {440, 556, 330, 22});
    c.editScanIDButton = button(this, "editScanIDButton", "Edit", {780, 553, 90, 28});
    QObject::connect(c.editScanIDButton, &QPushButton::clicked, [this] { editScanIDInformation(); });
    c.statusLabelView = make<TMXStatusLabelView>(this, "statusLabelView", {440, 586, 430, 22});

    createProfileControls();

    c.tabViewScanSettings
        = make<QTabWidget>(this, "tabViewScanSettings", {210, 60, qreal(kNarrowWidth + 30), 480});
    // The pages are made without a parent because addTab() takes them over; from then on the tab
    // widget owns them.
    c.basicTabView = new QWidget;
    c.basicTabView->setObjectName("basicTabView");
    c.imageTabView = new QWidget;
    c.imageTabView->setObjectName("imageTabView");
    c.tabViewScanSettings->addTab(c.basicTabView, tx("Basic"));
    c.tabViewScanSettings->addTab(c.imageTabView, tx("Image"));
    // Connected after both addTab() calls, so the change of current tab that the first one causes
    // does not reach the handler. That matters because the handler works on image tab controls
    // that are not built yet at this point.
    QObject::connect(c.tabViewScanSettings, &QTabWidget::currentChanged, [this](int index) {
        if (m_controls->tabViewScanSettings->widget(index) != m_controls->imageTabView)
            return;
        // Each switch to the image tab starts with the preview hidden and the flag set again, the
        // same state createImageTab() leaves behind, so a preview from an earlier visit does not
        // stay on screen.
        for (QWidget* view : m_controls->previewViews())
            view->hide();
        m_showImageViews = true;
    });
    createBasicTab();
    createImageTab();

    c.defaultButton = button(this, "defaultButton", "Default", {660, 14, 110, 30});
    QObject::connect(c.defaultButton, &QPushButton::clicked, [this] { restoreDefaultSettings(); });
    c.saveButton = button(this, "saveButton", "Save", {780, 14, 110, 30});
    QObject::connect(c.saveButton, &QPushButton::clicked, [this] { saveUserSettings(); });

    createOptionsWindow();
    createWatermarkWindow();
    // These ten labels were created without the suffix, unlike the ones made with tx(key, " :").
    // The loop appends it once, turning "Color" into "Color :" when the text is untranslated. A
    // label that already has the suffix must not be added here, or it would show two, and the loop
    // has to follow createBasicTab(), which creates these labels.
    for (QLabel* field : {c.imageTypeLabel, c.resolutionLabel, c.scanSizeLabel, c.adfDuplexLabel,
             c.saveToLabel, c.formatLabel, c.originalTypeLabel, c.darknessTypeLabel, c.orientationTypeLabel,
             c.qualityTypeLabel})
        field->setText(field->text() + " :");
    // The scan ID button starts hidden although it is already connected, so code that shows it
    // later needs no further wiring.
    c.editScanIDButton->hide();
}

// Builds the profile list with its buttons on the pane, then the small dialog in which a profile
// name is typed. The list draws its rows from the pane, which acts as data source, and reports
// selection changes back to it.
void TMXPCScanSettingsView::createProfileControls()
{
    Controls& c = *m_controls;
    c.profileTableView = make<TMXTableView>(this, "profileTableView", {20, 110, 180, 430});
    // The table receives the column through a unique_ptr, so ownership passes to it. The width of
    // 178 leaves 2 of the table's 180.
    c.profileTableView->addTableColumn(
        std::make_unique<TMXTableColumn>("Profile", tx("Profile List on Device"), 178));
    c.profileTableView->setDataSource(this);
    // Single selection of whole rows means that at most one profile is selected at a time, though
    // it may also be none.
    c.profileTableView->setSelectionMode(QAbstractItemView::SingleSelection);
    c.profileTableView->setSelectionBehavior(QAbstractItemView::SelectRows);
    // The connection belongs to the selection model the table has at this moment. A Qt view
    // creates a new one when it is given another model, so a later setModel() would need this
    // connection made again.
    QObject::connect(c.profileTableView->selectionModel(), &QItemSelectionModel::selectionChanged,
        [this] { tableViewSelectionDidChange(); });
    c.addProfileSquareButton = button(this, "addProfileSquareButton", "+", {20, 76, 30, 26});
    QObject::connect(c.addProfileSquareButton, &QPushButton::clicked, [this] { addprofile(); });
    c.deleteProfileButton = button(this, "deleteProfileButton", "-", {54, 76, 30, 26});
    QObject::connect(c.deleteProfileButton, &QPushButton::clicked, [this] { deleteprofile(); });
    c.renameProfileButton = button(this, "renameProfileButton", "Rename", {88, 76, 112, 26});
    QObject::connect(c.renameProfileButton, &QPushButton::clicked, [this] { renameprofile(); });
    c.moveUpButton = button(this, "moveUpButton", "Up", {20, 44, 88, 26});
    QObject::connect(c.moveUpButton, &QPushButton::clicked, [this] { moveUp(); });
    c.moveDownButton = button(this, "moveDownButton", "Down", {112, 44, 88, 26});
    QObject::connect(c.moveDownButton, &QPushButton::clicked, [this] { moveDown(); });

    // The pane is the dialog's parent and so owns it. The size is fixed because the children sit
    // at fixed frames with no layout to move them: the right button ends at 280 + 100 = 380 of
    // 400.
    m_profileWindow = new QDialog(this);
    m_profileWindow->setObjectName("profileWindow");
    m_profileWindow->setFixedSize(400, 130);
    c.staticNameLabel
        = label(m_profileWindow, "staticNameLabel", tx("Profile Name", " :"), {20, 88, 120, 20});
    m_nameTextView = make<TMXTextView>(m_profileWindow, "nameTextView", {150, 84, 230, 26});
    // A plain text edit normally wraps and scrolls. Switching off wrapping and both scroll bars
    // makes this box, only 26 high, look and behave more like a one-line field.
    m_nameTextView->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_nameTextView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_nameTextView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_nameTextView->setLengthLimit(kDefaultProfileNameLimit);
    m_nameTextView->setShouldHandleInputSource(true);
    c.cancelProfileButton = button(m_profileWindow, "cancelProfileButton", "Cancel", {170, 16, 100, 28});
    QObject::connect(c.cancelProfileButton, &QPushButton::clicked, [this] { cancel(); });
    c.addProfileButton = button(m_profileWindow, "addProfileButton", "Add", {280, 16, 100, 28});
    QObject::connect(c.addProfileButton, &QPushButton::clicked, [this] { ok(); });
}

// Builds the scrolled page as three stacked parts: the scan choices, the optional features and the
// saving choices. Only sizes are set for the three containers here, not their positions. The
// method ends by bringing the dependent controls in line with their check boxes, once the controls
// exist.
void TMXPCScanSettingsView::createBasicTab()
{
    Controls& c = *m_controls;
    c.basicScanSettingsScrollView = new QScrollArea(c.basicTabView);
    c.basicScanSettingsScrollView->setObjectName("basicScanSettingsScrollView");
    // The area is 24 wider than the page, which leaves room for a vertical scroll bar without
    // needing a horizontal one. The page is 587 high against 446 visible, so it does scroll
    // vertically.
    c.basicScanSettingsScrollView->setGeometry(0, 0, kNarrowWidth + 24, 446);
    c.basicScanSettingsScrollView->setFrameShape(QFrame::NoFrame);
    c.basicScanSettingsView = new QWidget;
    c.basicScanSettingsView->setObjectName("basicScanSettingsView");
    c.basicScanSettingsView->resize(kNarrowWidth, kTopBlockHeight + kBottomBlockHeight + 40);
    c.basicScanSettingsScrollView->setWidget(c.basicScanSettingsView);
    // Keeps the page at the size given above. With a resizable widget the scroll area would set
    // the page's size itself and undo explicit resizes.
    c.basicScanSettingsScrollView->setWidgetResizable(false);

    // Top block.
    QWidget* top = c.basicSettingView1 = new QWidget(c.basicScanSettingsView);
    top->setObjectName("basicSettingView1");
    top->resize(kNarrowWidth, kTopBlockHeight);
    // Creates one caption and pop-up pair and stores both through references to the struct's
    // pointers, so the call itself fills the fields. The rows lie 33 apart: 142, 109, 76, 43 and
    // 10.
    const auto row = [top](QLabel*& field, const QString& labelName, const QString& text,
                         TMXPopUpButton*& popUp, const QString& popUpName, qreal y) {
        // The offset of 3 centres an 18 high caption on a 24 high pop-up, as (24 - 18) / 2 = 3.
        // For y = 142 the caption gets 145, which is also where the width caption of the same row
        // is put.
        field = label(top, labelName, tx(text), {11, y + 3, 115, 18});
        popUp = make<TMXPopUpButton>(top, popUpName, {131, y, 200, 24});
    };
    row(c.scanSizeLabel, "scanSizeLabel", "Scan Size", c.scanSizeTypePopUpButton, "scanSizeTypePopUpButton",
        142);
    row(c.imageTypeLabel, "imageTypeLabel", "Color", c.imageTypePopUpButton, "imageTypePopUpButton", 109);
    row(c.resolutionLabel, "resolutionLabel", "Resolution", c.resolutionTypePopUpButton,
        "resolutionTypePopUpButton", 76);
    row(c.formatLabel, "formatLabel", "File Format", c.formatTypePopUpButton, "formatTypePopUpButton", 43);
    row(c.adfDuplexLabel, "adfDuplexLabel", "Duplex", c.duplexScanPopUpButton, "duplexScanPopUpButton", 10);
    c.optionsButton = button(top, "optionsButton", "Options...", {340, 42, 110, 26});
    QObject::connect(c.optionsButton, &QPushButton::clicked, [this] { showImageFormatPropertyWindow(); });
    // activated fires for a choice the user makes, even the same item again, and not for
    // setCurrentIndex(). Filling the pop-ups from stored settings therefore does not run these
    // handlers, and code that does so has to update dependent controls itself.
    QObject::connect(
        c.scanSizeTypePopUpButton, &QComboBox::activated, [this](int) { scansizeSelectionDidChange(true); });
    QObject::connect(c.formatTypePopUpButton, &QComboBox::activated, [this](int) {
        setSaveButtonEnabled(true);
        checkForFileFormatQuality();
    });
    QObject::connect(
        c.imageTypePopUpButton, &QComboBox::activated, [this](int) { updateQualityTypeForMono(); });
    // Unlike the three pop-ups above, these two have no follow-up method, so their handler only
    // enables Save.
    for (TMXPopUpButton* popUp : {c.resolutionTypePopUpButton, c.duplexScanPopUpButton})
        QObject::connect(popUp, &QComboBox::activated, [this](int) { setSaveButtonEnabled(true); });

    // The custom size controls share rows with the pop-ups to their left: width sits at 142 beside
    // the scan size and height at 109 beside the colour choice.
    c.customWidthLabel = label(top, "customWidthLabel", tx("Width", " :"), {470, 145, 70, 18});
    c.customWidthTextField = make<QLineEdit>(top, "customWidthTextField", {545, 142, 60, 24});
    c.customWidthStepper = make<TMXStepper>(top, "customWidthStepper", {607, 142, 16, 24});
    // The range captions start empty because their text is not known while the tab is being built.
    c.customSizeXaxisRangeLabel = label(top, "customSizeXaxisRangeLabel", {}, {628, 145, 150, 18});
    c.customHeightLabel = label(top, "customHeightLabel", tx("Height", " :"), {470, 112, 70, 18});
    c.customHeightTextField = make<QLineEdit>(top, "customHeightTextField", {545, 109, 60, 24});
    c.customHeightStepper = make<TMXStepper>(top, "customHeightStepper", {607, 109, 16, 24});
    c.customSizeYaxisRangeLabel = label(top, "customSizeYaxisRangeLabel", {}, {628, 112, 150, 18});
    // Width and height are wired alike through one loop. The lambdas copy the pointers with field
    // = field because C++17 does not allow a structured binding to be captured directly, and a
    // reference to the loop's variables would dangle after the loop.
    for (auto [field, stepper] : {std::pair {c.customWidthTextField, c.customWidthStepper},
             std::pair {c.customHeightTextField, c.customHeightStepper}}) {
        // textEdited reports typing only, not setText(), so the stepper's action below can write
        // to the field without coming back through this handler.
        QObject::connect(field, &QLineEdit::textEdited, [this, field = field] {
            controlTextDidChange(field);
            setSaveButtonEnabled(true);
        });
        // The stepper passes its value to the field as text. Since setText() does not emit
        // textEdited, the action has to enable Save itself.
        stepper->setAction([this, field = field, stepper = stepper] {
            field->setText(QString::number(stepper->value()));
            setSaveButtonEnabled(true);
        });
    }

    // Supported features: rows placed by the layout pass.
    c.extraFeatureView = new QWidget(c.basicScanSettingsView);
    c.extraFeatureView->setObjectName("extraFeatureView");
    // Height 0 hides the rows for now, because Qt clips children to their parent. The four pop-ups
    // share y = 0 and would overlap if the view were given a height before the rows are moved
    // apart.
    c.extraFeatureView->resize(kNarrowWidth, 0);
    c.originalTypeLabel
        = label(c.extraFeatureView, "originalTypeLabel", tx("Original Type"), {11, 3, 115, 18});
    c.originalTypePopup = make<TMXPopUpButton>(c.extraFeatureView, "originalTypePopup", {131, 0, 200, 22});
    c.darknessTypeLabel = label(c.extraFeatureView, "darknessTypeLabel", tx("Darkness"), {11, 3, 115, 18});
    c.darknessTypePopup = make<TMXPopUpButton>(c.extraFeatureView, "darknessTypePopup", {131, 0, 200, 22});
    c.orientationTypeLabel
        = label(c.extraFeatureView, "orientationTypeLabel", tx("Orientation"), {11, 3, 115, 18});
    c.orientationTypePopup
        = make<TMXPopUpButton>(c.extraFeatureView, "orientationTypePopup", {131, 0, 200, 22});
    c.qualityTypeLabel = label(c.extraFeatureView, "qualityTypeLabel", tx("Quality"), {11, 3, 115, 18});
    c.qualityTypePopup = make<TMXPopUpButton>(c.extraFeatureView, "qualityTypePopup", {131, 0, 200, 22});
    // Starts disabled, so the quality choice can't be used until other code enables it.
    c.qualityTypePopup->setEnabled(false);
    for (TMXPopUpButton* popUp :
        {c.originalTypePopup, c.darknessTypePopup, c.orientationTypePopup, c.qualityTypePopup})
        QObject::connect(popUp, &QComboBox::activated, [this](int) { setSaveButtonEnabled(true); });

    // Bottom block.
    QWidget* bottom = c.basicSettingView2 = new QWidget(c.basicScanSettingsView);
    bottom->setObjectName("basicSettingView2");
    bottom->resize(kNarrowWidth, kBottomBlockHeight);
    c.saveToLabel = label(bottom, "saveToLabel", tx("Save To"), {11, 345, 115, 18});
    c.fileNameField = make<QLineEdit>(bottom, "fileNameField", {131, 342, 360, 24});
    // Read-only, so the path can be copied but not typed; the user changes it through the Browse
    // button beside it.
    c.fileNameField->setReadOnly(true);
    c.saveToLocationButton = button(bottom, "saveToLocationButton", "Browse...", {500, 340, 110, 28});
    QObject::connect(c.saveToLocationButton, &QPushButton::clicked, [this] { browsePath(); });
    c.actionsAfterSavingLabel
        = label(bottom, "actionsAfterSavingLabel", tx("Action after saving", " :"), {11, 312, 200, 18});
    // Ids follow the titles: 0 none, 1 e-mail, 2 open with an application, 3 notify. The two lists
    // must stay equally long, since matrix() takes one frame per title.
    c.actionsAfterSavingMatrix = matrix(bottom, "actionsAfterSavingMatrix",
        {"None", "Attach to e-mail", "Open with application", "Notify"},
        {{131, 288, 300, 22}, {131, 264, 300, 22}, {131, 240, 300, 22}, {131, 216, 300, 22}});
    c.autoRotationCheckBox = checkBox(bottom, "autoRotationCheckBox", "Auto Rotation", {11, 184, 200, 22});
    c.autoRotationMatrix = matrix(bottom, "autoRotationMatrix", {"Auto", "Portrait", "Landscape"},
        {{131, 160, 100, 22}, {236, 160, 110, 22}, {351, 160, 120, 22}});
    c.directionPopUp = make<TMXPopUpButton>(bottom, "directionPopUp", {480, 158, 150, 24});
    c.blankPageDetectionCheckBox
        = checkBox(bottom, "blankPageDetectionCheckBox", "Blank Page Detection", {11, 128, 250, 22});
    c.blankPageDetectionMatrix = matrix(bottom, "blankPageDetectionMatrix", {"Delete page", "Separate file"},
        {{131, 104, 160, 22}, {296, 104, 200, 22}});
    c.autoCropCheckBox = checkBox(bottom, "autoCropCheckBox", "Auto Crop", {11, 72, 200, 22});
    c.AutoStraightenCheckBox
        = checkBox(bottom, "AutoStraightenCheckBox", "Auto Straighten", {220, 72, 200, 22});
    c.watermarkCheckBox = checkBox(bottom, "watermarkCheckBox", "Watermark", {11, 40, 200, 22});
    c.watermarkOptionButton
        = button(bottom, "watermarkOptionButton", "Watermark Options...", {220, 37, 190, 28});
    QObject::connect(c.watermarkOptionButton, &QPushButton::clicked, [this] { watermarkOptions(); });
    // The handler receives only the tag, so the tags must differ from one another and from the
    // numbers 0 to 4 that the image tab passes to the same method.
    for (auto [box, tag] : {std::pair {c.autoRotationCheckBox, kAutoRotationTag},
             std::pair {c.blankPageDetectionCheckBox, kBlankPageDetectionTag},
             std::pair {c.watermarkCheckBox, kWatermarkTag}}) {
        box->setProperty("tag", tag);
        QObject::connect(
            box, &QCheckBox::clicked, [this, tag = tag] { setMatrixSelectionsByCheckBox(tag, true); });
    }
    // Neither box has dependent controls to update, so a click only enables Save.
    for (QCheckBox* box : {c.autoCropCheckBox, c.AutoStraightenCheckBox})
        QObject::connect(box, &QCheckBox::clicked, [this] { setSaveButtonEnabled(true); });
    // One handler serves the three matrices and is told which group was clicked, so it can tell
    // them apart even though their ids overlap from 0 upwards.
    for (QButtonGroup* group :
        {c.actionsAfterSavingMatrix, c.autoRotationMatrix, c.blankPageDetectionMatrix})
        QObject::connect(group, &QButtonGroup::idClicked,
            [this, group](int) { radioButtonMatrixSelectionDidChange(group, true); });
    QObject::connect(c.directionPopUp, &QComboBox::activated, [this](int) { setSaveButtonEnabled(true); });
    // Clicks pass true as the second argument, while these setup calls pass false. They come last
    // because the method gets only a tag and has to find the boxes, matrices and pop-up through
    // the struct, where the pointers must be set by then.
    setMatrixSelectionsByCheckBox(kAutoRotationTag, false);
    setMatrixSelectionsByCheckBox(kBlankPageDetectionTag, false);
    setMatrixSelectionsByCheckBox(kWatermarkTag, false);
}

// Builds the enhancement boxes and the background removal amount on the left and the before and
// after preview on the right. The preview stays hidden at first.
void TMXPCScanSettingsView::createImageTab()
{
    Controls& c = *m_controls;
    QWidget* tab = c.imageTabView;
    tab->resize(kNarrowWidth + 24, 446);
    const char* titles[]
        = {"Descreen", "Fringe Removal", "Auto Exposure", "Auto Color Balance", "Background Removal"};
    const char* names[] = {"descreenCheckBox", "FringeRemovalCheckBox", "autoexposureCheckBox",
        "autoColorCheckBox", "backGroundRemovalCheckBox"};
    // titles, names and hoverCheckBoxes are parallel, with the tag as the common index. A sixth
    // box would need an entry in both lists, a larger array in the struct and a new loop limit.
    for (int tag = 0; tag < 5; ++tag) {
        auto* box = new TMXHoverButton(tx(titles[tag]), tab);
        box->setProperty("tag", tag);
        // The boxes are 36 apart, from 400 for tag 0 down to 400 - 36 * 4 = 256 for tag 4. Writing
        // 400.0 makes the result a double; an int that depends on tag would be a narrowing
        // conversion inside the braces and would not compile.
        TMXPaneSupport::place(box, names[tag], {20, 400.0 - 36 * tag, 220, 28});
        c.hoverCheckBoxes[size_t(tag)] = box;
        QObject::connect(
            box, &QCheckBox::clicked, [this, tag] { setMatrixSelectionsByCheckBox(tag, true); });
    }
    // The named pointers are second names for the array's entries, so the indexes here must follow
    // the order of the lists above.
    c.descreenCheckBox = c.hoverCheckBoxes[0];
    c.FringeRemovalCheckBox = c.hoverCheckBoxes[1];
    c.autoexposureCheckBox = c.hoverCheckBoxes[2];
    c.autoColorCheckBox = c.hoverCheckBoxes[3];
    c.backGroundRemovalCheckBox = c.hoverCheckBoxes[4];
    c.backGroundRemovalMatrix = matrix(
        tab, "backGroundRemovalMatrix", {"Automatic", "Manual"}, {{40, 220, 200, 22}, {40, 196, 200, 22}});
    QObject::connect(c.backGroundRemovalMatrix, &QButtonGroup::idClicked,
        [this](int) { radioButtonMatrixSelectionDidChange(m_controls->backGroundRemovalMatrix, true); });
    // The slider, the read-only field and the stepper stand in one row and show one amount. The
    // user can change it by slider or stepper, and both routes go through
    // updateTextFieldWithSlider(), which keeps the handling in one place.
    c.backGroudRemovalSlider = make<QSlider>(tab, "backGroudRemovalSlider", {60, 166, 130, 24});
    c.backGroudRemovalSlider->setOrientation(Qt::Horizontal);
    c.backGroudRemovalSlider->setRange(0, 100);
    c.backgroundRemovalValueField = make<QLineEdit>(tab, "backgroundRemovalValueField", {196, 166, 44, 24});
    c.backgroundRemovalValueField->setReadOnly(true);
    c.backgroundRemovalStepper = make<TMXStepper>(tab, "backgroundRemovalStepper", {242, 166, 16, 24});
    c.backgroundRemovalStepper->setMaxValue(100);
    // sliderMoved is emitted while the user drags the handle. Calling setValue() on a slider that
    // isn't being dragged does not emit it, so code can set the amount without being treated as a
    // user change.
    QObject::connect(c.backGroudRemovalSlider, &QSlider::sliderMoved,
        [this](int value) { updateTextFieldWithSlider(value, true); });
    c.backgroundRemovalStepper->setAction(
        [this] { updateTextFieldWithSlider(m_controls->backgroundRemovalStepper->value(), true); });
    // Sets the starting amount to 0 once the three controls exist, passing false where the user's
    // own changes pass true.
    updateTextFieldWithSlider(0, false);
    setMatrixSelectionsByCheckBox(kBackgroundRemovalTag, false);

    c.imageEnhancementTitle = label(tab, "imageEnhancementTitle", {}, {290, 410, 380, 20});
    c.beforeLabel = label(tab, "beforeLabel", tx("Before"), {290, 384, 180, 18});
    c.afterLabel = label(tab, "afterLabel", tx("After"), {480, 384, 180, 18});
    c.beforeImageView = label(tab, "beforeImageView", {}, {290, 220, 180, 160});
    c.afterImageView = label(tab, "afterImageView", {}, {480, 220, 180, 160});
    for (QLabel* image : {c.beforeImageView, c.afterImageView}) {
        // Stretches a picture to the full 180 by 160 of its label without keeping its proportions,
        // so a picture of another shape appears distorted.
        image->setScaledContents(true);
        image->setFrameShape(QFrame::Box);
    }
    c.descriptionTextField = make<QPlainTextEdit>(tab, "descriptionTextField", {290, 60, 370, 150});
    c.descriptionTextField->setReadOnly(true);
    c.descriptionTextField->setFont(QFont(c.descriptionTextField->font().family(), 11));
    // Uses the same list as the tab change handler, so a control added to previewViews() is hidden
    // in both places.
    for (QWidget* view : c.previewViews())
        view->hide();
    m_showImageViews = true;
}

// Builds the dialog with one quality slider for JPEG and one for PDF. Like the other dialogs it is
// created once, with the pane as parent, and kept in a member to be opened later.
void TMXPCScanSettingsView::createOptionsWindow()
{
    Controls& c = *m_controls;
    m_optionsWindow = new QDialog(this);
    m_optionsWindow->setObjectName("imageFormatPropertyWindow");
    m_optionsWindow->setWindowTitle(tx("File Format Options"));
    m_optionsWindow->setFixedSize(380, 200);
    c.formatOptionsTabView = make<QTabWidget>(m_optionsWindow, "formatOptionsTabView", {10, 56, 360, 134});
    // Created without a parent because addTab() hands both pages to the tab widget.
    auto* jpeg = new QWidget;
    auto* pdf = new QWidget;
    c.formatOptionsTabView->addTab(jpeg, "JPEG");
    c.formatOptionsTabView->addTab(pdf, "PDF");
    c.qualityLabel = label(jpeg, "qualityLabel", tx("Quality", " :"), {10, 60, 90, 18});
    c.jpegQualitySlider = make<QSlider>(jpeg, "jpegQualitySlider", {110, 56, 220, 24});
    c.pdfQualityLabel = label(pdf, "pdfQualityLabel", tx("Quality", " :"), {10, 60, 90, 18});
    c.pdfQualitySlider = make<QSlider>(pdf, "pdfQualitySlider", {110, 56, 220, 24});
    // Both sliders report to one handler without passing on the value or the sender, so the
    // handler has to read the sliders through the struct.
    for (QSlider* slider : {c.jpegQualitySlider, c.pdfQualitySlider}) {
        slider->setOrientation(Qt::Horizontal);
        slider->setRange(0, 100);
        QObject::connect(slider, &QSlider::sliderMoved, [this] { fileFormatQualitySliderAction(); });
    }
    // Set after the range, so the value is limited to 0 to 100 and not to Qt's default upper bound
    // of 99. As a call from code it does not run the sliderMoved handler.
    c.jpegQualitySlider->setValue(kJPEGQualityStart);
    // Only a local pointer is kept, since the dialog owns the button and nothing else here needs
    // to reach it, unlike the OK button, which is stored in the struct.
    auto* cancelButton = button(m_optionsWindow, "imageFormatCancelButton", "Cancel", {150, 12, 100, 28});
    QObject::connect(cancelButton, &QPushButton::clicked, [this] { imageFormatPropertyCancelAction(); });
    c.imageFormatOkButton = button(m_optionsWindow, "imageFormatOkButton", "OK", {260, 12, 100, 28});
    QObject::connect(
        c.imageFormatOkButton, &QPushButton::clicked, [this] { imageFormatPropertyOkAction(); });
}

// Builds the watermark dialog with a text part, an image part and a first page option. Changes
// made by the user mostly enable the OK button, and OK closes the dialog only when saveWatermark()
// succeeds. The handlers reach the controls through m_controls at the time they run, so they may
// refer to controls created further down.
void TMXPCScanSettingsView::createWatermarkWindow()
{
    Controls& c = *m_controls;
    QDialog* window = m_watermarkWindow = new QDialog(this);
    window->setObjectName("watermarkWindow");
    window->setWindowTitle(tx("Watermark"));
    window->setFixedSize(520, 400);
    // The two radio buttons need no button group: Qt makes radio buttons with the same parent
    // exclusive by default, and both are direct children of the dialog.
    c.textRadioButton = make<QRadioButton>(window, "textRadioButton", {20, 360, 200, 22});
    c.textRadioButton->setText(tx("Text"));
    c.imageRadioButton = make<QRadioButton>(window, "imageRadioButton", {20, 110, 200, 22});
    c.imageRadioButton->setText(tx("Image"));
    // The first argument tells the shared handler which part was chosen: true for text, false for
    // image.
    QObject::connect(c.textRadioButton, &QRadioButton::clicked, [this] { radioButtonAction(true, true); });
    QObject::connect(c.imageRadioButton, &QRadioButton::clicked, [this] { radioButtonAction(false, true); });
    // The captions in this dialog are not stored, because the window owns them and their text does
    // not change afterwards.
    label(window, "watermarkTextLabel", tx("Text", " :"), {40, 330, 100, 18});
    c.textProfilePopup = make<QComboBox>(window, "textProfilePopup", {150, 326, 220, 26});
    c.textProfilePopup->setEditable(true);
    // The chosen index is written to the defaults at once, not when OK is pressed, so it is
    // already stored by the time saveWatermark() or cancelChanges() runs.
    QObject::connect(c.textProfilePopup, &QComboBox::activated, [this](int index) {
        UserDefaults::standard().setObject(index, TMXFeature::kSelectedWatermarkTextIndexDefault);
        setWatermarkOkButtonEnabled(true);
    });
    c.addTextButton = button(window, "addTextButton", "Add", {380, 325, 60, 28});
    QObject::connect(c.addTextButton, &QPushButton::clicked, [this] { addTextString(); });
    c.deleteTextButton = button(window, "deleteTextButton", "Delete", {445, 325, 65, 28});
    QObject::connect(c.deleteTextButton, &QPushButton::clicked, [this] { removeTextString(); });
    label(window, "watermarkFontLabel", tx("Font", " :"), {40, 296, 100, 18});
    c.fontPopup = make<TMXPopUpButton>(window, "fontPopup", {150, 292, 220, 26});
    // The available styles depend on the font family, so the style list is emptied and rebuilt for
    // each choice. activated does not fire when code sets the font, so code that loads a stored
    // watermark has to fill the styles itself.
    QObject::connect(c.fontPopup, &QComboBox::activated, [this](int) {
        const QStringList styles = stylesForFontFamily(m_controls->fontPopup->currentText());
        m_controls->stylePopup->removeAllItems();
        // The untranslated style name is kept as identifier and only the title is translated, so
        // the chosen style can be recognised in whatever language the menu is shown.
        for (const QString& style : styles)
            m_controls->stylePopup->addItemWithIdentifier(style, tx(style));
        setWatermarkOkButtonEnabled(true);
    });
    label(window, "watermarkSizeLabel", tx("Size", " :"), {40, 262, 100, 18});
    c.sizePopup = make<TMXPopUpButton>(window, "sizePopup", {150, 258, 90, 26});
    c.colorWell = button(window, "colorWell", {}, {250, 258, 50, 26});
    // The button keeps its colour in a dynamic property, which also supplies the starting colour
    // the next time the dialog opens. The style sheet only paints it, so the two must be changed
    // together.
    QObject::connect(c.colorWell, &QPushButton::clicked, [this] {
        const QColor color = QColorDialog::getColor(m_controls->colorWell->property("color").value<QColor>(),
            m_watermarkWindow, {}, QColorDialog::ShowAlphaChannel);
        // getColor() returns an invalid colour when the user cancels; the old colour then stays
        // and OK is not enabled.
        if (!color.isValid())
            return;
        m_controls->colorWell->setProperty("color", color);
        // HexArgb puts the alpha value first, so half transparent red becomes #80ff0000 and the
        // opacity chosen in the dialog is not lost.
        m_controls->colorWell->setStyleSheet("background-color: " + color.name(QColor::HexArgb));
        setWatermarkOkButtonEnabled(true);
    });
    label(window, "watermarkStyleLabel", tx("Style", " :"), {40, 228, 100, 18});
    c.stylePopup = make<TMXPopUpButton>(window, "stylePopup", {150, 224, 150, 26});
    label(window, "watermarkAngleLabel", tx("Angle", " :"), {40, 194, 100, 18});
    c.anglePopup = make<TMXPopUpButton>(window, "anglePopup", {150, 190, 150, 26});
    QObject::connect(c.anglePopup, &QComboBox::activated, [this](int) {
        // The comparison uses the identifier and not the visible title, so it does not depend on
        // the language. Only "Defined" lets the user enter an angle; with another choice the field
        // and stepper are disabled but keep their value.
        const bool defined = m_controls->anglePopup->identifierOfSelectedItem() == "Defined";
        m_controls->angleValueField->setEnabled(defined);
        m_controls->angleStepper->setEnabled(defined);
        setWatermarkOkButtonEnabled(true);
    });
    c.angleValueField = make<QLineEdit>(window, "angleValueField", {310, 190, 60, 26});
    c.angleStepper = make<TMXStepper>(window, "angleStepper", {372, 190, 16, 26});
    // Allows one full turn in either direction. The limits apply to the stepper alone; typed text
    // goes through controlTextDidChange().
    c.angleStepper->setMinValue(-360);
    c.angleStepper->setMaxValue(360);
    // setText() does not emit textEdited, so the action enables OK itself instead of relying on
    // the field's handler.
    c.angleStepper->setAction([this] {
        m_controls->angleValueField->setText(QString::number(m_controls->angleStepper->value()));
        setWatermarkOkButtonEnabled(true);
    });
    QObject::connect(c.angleValueField, &QLineEdit::textEdited,
        [this] { controlTextDidChange(m_controls->angleValueField); });
    // Size and style have no dependent controls, so a choice only enables OK.
    for (TMXPopUpButton* popUp : {c.sizePopup, c.stylePopup})
        QObject::connect(popUp, &QComboBox::activated, [this](int) { setWatermarkOkButtonEnabled(true); });
    c.imageLocationField = make<QLineEdit>(window, "imageLocationField", {40, 80, 330, 26});
    c.imageLocationField->setReadOnly(true);
    c.imageBrowseButton = button(window, "imageBrowseButton", "Browse...", {380, 79, 110, 28});
    QObject::connect(c.imageBrowseButton, &QPushButton::clicked, [this] {
        const QString path = QFileDialog::getOpenFileName(
            m_watermarkWindow, {}, {}, "Images (*.tiff *.bmp *.jpeg *.jpg *.gif *.png *.dib *.ico *.icns)");
        // An empty path means the file dialog was cancelled. Returning here keeps the earlier
        // image path and leaves the OK button as it was.
        if (path.isEmpty())
            return;
        m_controls->imageLocationField->setText(path);
        setWatermarkOkButtonEnabled(true);
    });
    c.firstPageCheckBox = checkBox(window, "firstPageCheckBox", "First page only", {20, 50, 300, 22});
    QObject::connect(
        c.firstPageCheckBox, &QCheckBox::clicked, [this] { setWatermarkOkButtonEnabled(true); });
    c.watermarkCancelButton = button(window, "watermarkCancelButton", "Cancel", {290, 12, 100, 28});
    QObject::connect(c.watermarkCancelButton, &QPushButton::clicked, [this] { cancelChanges(); });
    c.watermarkOkButton = button(window, "watermarkOkButton", "OK", {400, 12, 100, 28});
    // The result of saveWatermark() decides whether the dialog closes. On false it stays open with
    // the entries in place, so the user can correct them or cancel.
    QObject::connect(c.watermarkOkButton, &QPushButton::clicked, [this] {
        if (saveWatermark())
            m_watermarkWindow->done(QDialog::Accepted);
    });
    // Gives the angle field a number to start with, so it is not empty before a stored angle is
    // loaded or the stepper is used.
    c.angleValueField->setText("0");
}
