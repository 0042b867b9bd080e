/*
 * Creates the scan controls in one call each: a builder makes the widget under the given parent,
 * hands its name and frame to TMXPaneSupport::place and returns it. The Qt parent owns the result,
 * so callers keep the pointer but must not delete it. Titles passed to button and checkBox go
 * through tx, so they must be untranslated keys.
 */
#pragma once

#include "app/shell/TMXShellServices.h"
#include "features/TMXFeatureConstants.h"
#include "features/TMXPaneSupport.h"

#include <QCheckBox>
#include <QPushButton>
#include <QRectF>
#include <QString>

// Names, tags and limits of the scan pane and its parts, and the builders of their controls.
namespace TMXScan {

inline constexpr int kAutoRotationTag = 6;
inline constexpr int kBlankPageDetectionTag = 7;
inline constexpr int kWatermarkTag = 10;
inline constexpr int kBackgroundRemovalTag = 4;
inline constexpr int kActivationEnabledTag = 1;
inline constexpr int kActivationDisabledTag = 0;
inline constexpr int kDefaultMaximumProfileCount = 20;
inline constexpr int kDefaultProfileNameLimit = 30;
inline constexpr int kDeviceProfileNameLimit = 15;
inline constexpr int kJPEGQualityStart = 50;
inline constexpr char kNoneLCD[] = "NoneLCD";
inline constexpr char kProcessedImage[] = "Processed_IMG";
inline constexpr char kDefaultProfileName[] = "Default";
inline constexpr char kPicturesFolder[] = "_PICTURES_";

// An element below the capability document's Scan2PCInfo.
inline QString infoPath(const QString& element)
{
    // The slash is added here, so an element must come without a leading one.
    return TMXFeature::kScan2PCInfoPath + QLatin1Char('/') + element;
}

inline QString tx(const QString& key, const QString& append = {})
{
    return TMXShellServices::translated(key, append);
}

// T must be constructible from a parent widget alone. No title is set, so a caller that wants one
// translates it and sets it itself.
template <typename T> T* make(QWidget* parent, const QString& name, const QRectF& frame)
{
    auto* widget = new T(parent);
    TMXPaneSupport::place(widget, name, frame);
    return widget;
}

inline QPushButton* button(QWidget* parent, const QString& name, const QString& title, const QRectF& frame)
{
    auto* widget = new QPushButton(tx(title), parent);
    TMXPaneSupport::place(widget, name, frame);
    return widget;
}

inline QCheckBox* checkBox(QWidget* parent, const QString& name, const QString& title, const QRectF& frame)
{
    auto* widget = new QCheckBox(tx(title), parent);
    TMXPaneSupport::place(widget, name, frame);
    return widget;
}

} // namespace TMXScan
