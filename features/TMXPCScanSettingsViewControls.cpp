/*
 * Groups related control pointers into lists of plain QWidget pointers, so a caller can loop over
 * one group at once. The lists are built afresh on each call and own nothing. The includes supply
 * the complete types that converting to QWidget* needs.
 */
#include "features/TMXPCScanSettingsViewControls.h"

#include "app/shell/TMXHoverButton.h"
#include "app/shell/TMXPopUpButton.h"
#include "settings/TMXStepper.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>

QList<QWidget*> TMXPCScanSettingsViewControls::customSizeControls() const
{
    return {customWidthLabel, customWidthTextField, customWidthStepper, customHeightLabel,
        customHeightTextField, customHeightStepper, customSizeXaxisRangeLabel, customSizeYaxisRangeLabel};
}

QList<QWidget*> TMXPCScanSettingsViewControls::amountControls() const
{
    return {backGroudRemovalSlider, backgroundRemovalValueField, backgroundRemovalStepper};
}

QList<QWidget*> TMXPCScanSettingsViewControls::previewViews() const
{
    return {imageEnhancementTitle, beforeLabel, afterLabel, beforeImageView, afterImageView,
        descriptionTextField};
}
