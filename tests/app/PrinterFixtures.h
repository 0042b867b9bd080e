#pragma once

#include "model/TMXDeviceConfig.h"
#include "model/TMXPaperInfo.h"
#include "model/TMXPrinter.h"
#include "model/TMXPrinterInfo.h"
#include "model/TMXTonerInfo.h"

#include <QStringList>

#include <memory>

// Printer records as a selection leaves them, for tests that need no device.
struct TonerFixture
{
    QString name;
    int percentage = 0;
    QString id;
    bool installed = true;
    QStringList codes;
};

struct TrayFixture
{
    QString input;
    int capacity = 0;
    int level = 0;
    QString size = "A4";
    QString type = "stationery";
};

inline std::shared_ptr<TMXPrinter> makePrinter(const QString& model, int status, const QString& address,
                                               const QList<TonerFixture>& toners = {},
                                               const QList<TrayFixture>& trays = {}, bool traySensor = true)
{
    auto printer = std::make_shared<TMXPrinter>();
    printer->setPrinterName(model + " queue");
    printer->setPrinterDeviceURL("socket://" + address);
    printer->setDeviceConfig(std::make_shared<TMXDeviceConfig>());
    auto info = std::make_shared<TMXPrinterInfo>();
    info->setModelName(model);
    info->setIpAddressArray({address});
    info->setPrinterStatus(status);
    info->setTraySensorAvailable(traySensor);
    QList<std::shared_ptr<TMXTonerInfo>> tonerRows;
    for (const TonerFixture& fixture : toners) {
        auto toner = std::make_shared<TMXTonerInfo>();
        toner->setSTonerName(fixture.name);
        toner->setSTonerPercentage(fixture.percentage);
        toner->setSTonerID(fixture.id);
        toner->setIsTonerInstalled(fixture.installed);
        toner->setIsMultipleTonerID(!fixture.codes.isEmpty());
        toner->setMultipleTonerArray(fixture.codes);
        tonerRows.append(toner);
    }
    info->setTonerInfo(tonerRows);
    QList<std::shared_ptr<TMXPaperInfo>> trayRows;
    for (const TrayFixture& fixture : trays) {
        auto tray = std::make_shared<TMXPaperInfo>();
        tray->setInput(fixture.input);
        tray->setCapacity(fixture.capacity);
        tray->setPaperLevel(fixture.level);
        tray->setPaperSize(fixture.size);
        tray->setPaperType(fixture.type);
        trayRows.append(tray);
    }
    info->setPaperInfo(trayRows);
    printer->setPrinterInfo(info);
    return printer;
}
