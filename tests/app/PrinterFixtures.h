/*
 * Builds printer records in memory. makePrinter creates a printer with a device configuration and
 * printer info, then turns the toner and tray fixtures, in the order given, into model rows and
 * attaches them. The fixtures are plain values whose defaults let a test spell out just what
 * matters to it. Nothing is looked up or contacted, so a record holds what the caller passed in.
 */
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
    // The defaults describe an installed toner with an empty code list, so {"Black", 40, "K1"} is
    // a full fixture.
    TonerFixture(QString name, int percentage, QString id, bool installed = true, QStringList codes = {})
        : name(std::move(name))
        , percentage(percentage)
        , id(std::move(id))
        , installed(installed)
        , codes(std::move(codes))
    {
    }

    QString name;
    int percentage;
    QString id;
    bool installed;
    QStringList codes;
};

struct TrayFixture
{
    // Size and type default to A4 stationery. Capacity and level are stored as given, without a
    // check of one against the other.
    TrayFixture(QString input, int capacity, int level, QString size = "A4", QString type = "stationery")
        : input(std::move(input))
        , capacity(capacity)
        , level(level)
        , size(std::move(size))
        , type(std::move(type))
    {
    }

    QString input;
    int capacity;
    int level;
    QString size;
    QString type;
};

// Each call returns a new record, so two calls with equal arguments give different pointers. Tests
// that compare records by pointer depend on this.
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
        // The flag is derived from the code list, so the two cannot disagree within a fixture.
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
