#pragma once

#include "ordering/LaunchArguments.h"
#include "ordering/VornTonerApp.h"
#include "platform/gui/DesktopServices.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace ordalis::test {

const QString kBundle = QStringLiteral(ORDALIS_BUNDLE);

// Records what the window opens instead of handing it to the desktop.
class RecordingDesktop : public DesktopServices
{
public:
    int runAlert(const Alert&) override { return kDefaultButton; }
    bool launchProgram(const QString&, const QStringList&) override { return false; }
    bool openUrl(const QUrl& url) override
    {
        openedUrls.append(url);
        return true;
    }
    bool openFile(const QString&) override { return false; }
    bool openFileAtAnchor(const QString&, const QString&) override { return false; }
    void showAboutPanel(const QString&, const QString&) override { }

    QList<QUrl> openedUrls;
};

// The controller for these arguments, its window shown and the device read.
inline std::unique_ptr<VornTonerApp> startOrdalis(const QStringList& arguments)
{
    auto controller = std::make_unique<VornTonerApp>(LaunchArguments(arguments));
    controller->awakeFromNib();
    controller->showWindow();
    // Each request of the read has its own time-out; the bound only keeps a hung read from hanging the test.
    EXPECT_TRUE(QTest::qWaitFor([&] { return controller->isDeviceReadFinished(); }, 120000));
    return controller;
}

inline bool shows(const QLabel* label, const QString& imageName)
{
    return label->pixmap().toImage()
        == QPixmap(kBundle + "/Contents/Resources/" + imageName + ".png").toImage();
}

// A copy of the built bundle in folder, its data file and English table replaced when texts are given.
inline QString copyBundle(const QString& folder, const QString& dataFile = {}, const QString& table = {})
{
    const QString bundle = folder + "/ordalis.app";
    const QString resources = bundle + "/Contents/Resources";
    QDir().mkpath(resources);
    QFile::copy(kBundle + "/Contents/Info.plist", bundle + "/Contents/Info.plist");
    for (const QString& name : QDir(kBundle + "/Contents/Resources").entryList(QDir::Files))
        QFile::copy(kBundle + "/Contents/Resources/" + name, resources + "/" + name);
    const auto replace = [&](const QString& name, const QString& text) {
        QFile::remove(resources + "/" + name);
        QFile file(resources + "/" + name);
        if (!text.isNull() && file.open(QIODevice::WriteOnly))
            file.write(text.toUtf8());
    };
    if (!dataFile.isNull())
        replace("Torder.dat", dataFile);
    if (!table.isNull())
        replace("Torder_en.trs", table);
    return bundle;
}

} // namespace ordalis::test
