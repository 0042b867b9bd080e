// The device-settings page against the work it cannot avoid, measured in the same run:
// - one change on a page of 2,000 combo boxes with a chain of rules, against the same change on the same
//   page without rules (a ratio of at most 5);
// - reading a 1 MB settings document (a device's own, repeated) into the page's model, against pugixml's
//   bare parse of the same bytes (at most 4: the parse itself, the checks of depth and size, and the heap
//   object and value of every setting the page needs);
// - building and laying out a page of 500 settings, against creating 500 bare Qt widgets of the same kinds
//   (at most 2).
#include "settings/TMXComboBoxControl.h"
#include "settings/TMXDeviceSettingsView.h"
#include "settings/document/TMXDeviceSetting.h"

#include "app/shell/TMXPopUpButton.h"
#include "model/TMXDataModel.h"
#include "model/TMXDeviceConfig.h"
#include "model/TMXPrinter.h"
#include "model/TMXPrinterInfo.h"
#include "tests/support/KorvaneDeviceDocuments.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <pugixml.hpp>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <vector>

namespace {

// The thread's own processor time: what others run on the machine does not count.
struct Clock
{
    using duration = std::chrono::nanoseconds;
    using time_point = std::chrono::time_point<Clock, duration>;
    static time_point now()
    {
        timespec now {};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return time_point(std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec));
    }
};

QApplication& application()
{
    static int argc = 1;
    static char name[] = "bench_settings";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        // glibc gives freed memory back to the system when it sees fit, and whichever side grows the heap
        // next pays to fault it in again: now the floor, now ours, so a ratio could read a third of
        // another. With the heap kept, both sides run on memory already touched and compare their work.
        mallopt(M_TRIM_THRESHOLD, 1 << 30);
        mallopt(M_MMAP_THRESHOLD, 32 << 20);
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QApplication(argc, argv);
    }();
    return *app;
}

// One page of combo boxes C0, C1, ...; with rules each one is disabled while the one before shows "b".
QByteArray comboPage(int count, bool withRules)
{
    QByteArray xml = "<root><TMXInfo><General STRING=\"General\">";
    for (int i = 0; i < count; ++i)
        xml += "<C" + QByteArray::number(i) + " TYPE=\"COMBOBOX\" STRING=\"Setting " + QByteArray::number(i)
            + "\" CURRENT=\"a\" FACTORY=\"a\"><a STRING=\"A\"/><b STRING=\"B\"/></C" + QByteArray::number(i)
            + ">";
    xml += "</General></TMXInfo>";
    if (withRules) {
        xml += "<Dependencies>";
        for (int i = 1; i < count; ++i)
            xml += "<C" + QByteArray::number(i) + "><Disable><Condition><C" + QByteArray::number(i - 1)
                + " CURRENT=\"b\"/></Condition></Disable></C" + QByteArray::number(i) + ">";
        xml += "</Dependencies>";
    }
    return xml + "</root>";
}

// The four kinds of a page in turn (combo box, check box, edit box, number), laid out as the devices write
// their documents: one element to a line, indented.
QByteArray mixedSetting(int i)
{
    const QByteArray name = "S" + QByteArray::number(i);
    const QByteArray label = " STRING=\"Setting " + QByteArray::number(i) + "\"";
    switch (i % 4) {
    case 0:
        return "      <" + name + " TYPE=\"COMBOBOX\"" + label
            + " CURRENT=\"Medium\" FACTORY=\"Medium\" DisabledItem=\"Off\">\n"
              "        <Low STRING=\"Low\"/>\n        <Medium STRING=\"Medium\"/>\n"
              "        <High STRING=\"High\"/>\n        <Off STRING=\"Off\"/>\n      </"
            + name + ">\n";
    case 1:
        return "      <" + name + " TYPE=\"CHECKBOX\"" + label + " CURRENT=\"" + name + "_On\" FACTORY=\""
            + name + "_Off\">\n        <" + name + "_On STRING=\"On\"/>\n        <" + name
            + "_Off STRING=\"Off\"/>\n      </" + name + ">\n";
    case 2:
        return "      <" + name + " TYPE=\"EDITBOX\"" + label
            + " CURRENT=\"Second floor, room 214\" MAX=\"64\">\n"
              "        <UnAllowedCharacters>&lt;&gt;&amp;</UnAllowedCharacters>\n      </"
            + name + ">\n";
    default:
        return "      <" + name + " TYPE=\"INTEGER\"" + label
            + " CURRENT=\"15\" FACTORY=\"15\" MIN=\"1\" MAX=\"240\" STEP=\"1\" UNIT=\"min\"/>\n";
    }
}

QByteArray mixedPage(const QByteArray& name, int first, int count)
{
    QByteArray xml = "    <" + name + " STRING=\"" + name + "\">\n";
    for (int i = first; i < first + count; ++i)
        xml += mixedSetting(i);
    return xml + "    </" + name + ">\n";
}

// About 1 MB of what a device sends: the colour device's pages and rules, again and again.
QByteArray largeDocument()
{
    const QByteArray device = QByteArray::fromStdString(
        nexolt::testsupport::KorvaneDeviceDocuments::settingsDocument("KC-2860 MFP"));
    const auto between = [&device](const QByteArray& open, const QByteArray& close) {
        const qsizetype start = device.indexOf(open) + open.size();
        return device.mid(start, device.indexOf(close) - start);
    };
    const QByteArray pages = between("<TMXInfo>", "</TMXInfo>");
    const QByteArray rules = between("<Dependencies>", "</Dependencies>");
    QByteArray tmxInfo;
    QByteArray dependencies;
    while (tmxInfo.size() + dependencies.size() < 1000 * 1000) {
        tmxInfo += pages;
        dependencies += rules;
    }
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<root>\n  <XMLVersion>1.0</XMLVersion>\n  <TMXInfo>"
        + tmxInfo + "</TMXInfo>\n  <Dependencies>" + dependencies + "</Dependencies>\n</root>\n";
}

// A page shown for a printer record of its own, from a document given as bytes.
struct Page
{
    explicit Page(const QByteArray& document)
    {
        printer->setPrinterInfo(std::make_shared<TMXPrinterInfo>());
        printer->setDeviceConfig(std::make_shared<TMXDeviceConfig>());
        TMXDataModel::sharedDataModel().setSelectedPrinter(printer);
        view.resize(960, 640);
        view.updatePageInformation(TMXXMLElement::parseDocument(document));
    }
    ~Page()
    {
        TMXDataModel::sharedDataModel().setSelectedPrinter(nullptr);
        // Views the page let go of leave at the next turn of the event loop; until then they still hear
        // the changes of the next page.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Chooses the other entry of the combo box in the middle of the page, as the user does.
    void change()
    {
        auto* combo = dynamic_cast<TMXComboBoxControl*>(view.registry().value(middle));
        const bool toB = combo->currentValue() == QLatin1String("a");
        combo->popUpButton()->selectItemWithIdentifier(toB ? QStringLiteral("b") : QStringLiteral("a"));
        combo->valueChanged();
    }

    // Before the view: widgets need the application.
    QApplication& app = application();
    std::shared_ptr<TMXPrinter> printer = std::make_shared<TMXPrinter>();
    TMXDeviceSettingsView view;
    QString middle = QStringLiteral("C1000");
};

Clock::duration median(std::vector<Clock::duration> times)
{
    std::nth_element(times.begin(), times.begin() + times.size() / 2, times.end());
    return times[times.size() / 2];
}

// The ratio beside the most it may be, so a run shows at once which one is over.
void report(benchmark::State& state, Clock::duration ours, Clock::duration floor, double limit)
{
    state.counters["ratio"] = double(ours.count()) / double(floor.count() ? floor.count() : 1);
    state.counters["limit"] = limit;
    const double runs = double(state.iterations());
    state.counters["ours_ms"] = std::chrono::duration<double, std::milli>(ours).count() / runs;
    state.counters["floor_ms"] = std::chrono::duration<double, std::milli>(floor).count() / runs;
}

void ChangeOnAPageWithRules(benchmark::State& state)
{
    // A change takes a few milliseconds, at the mercy of the machine: both sides are the median of many.
    // One sample is a change there and back, as the two differ (to "b" disables the rest of the chain).
    // (The two pages cannot live side by side: each page does its work for the other's changes.)
    constexpr int kChanges = 100;
    std::vector<Clock::duration> bareChanges;
    {
        Page bare(comboPage(2000, false));
        for (int i = 0; i < kChanges; ++i) {
            const auto start = Clock::now();
            bare.change();
            bare.change();
            bareChanges.push_back(Clock::now() - start);
        }
    }
    Page page(comboPage(2000, true));
    std::vector<Clock::duration> changes;
    for (auto _ : state) {
        const auto start = Clock::now();
        page.change();
        page.change();
        changes.push_back(Clock::now() - start);
    }
    const auto runs = state.iterations();
    report(state, median(changes) * runs, median(bareChanges) * runs, 5);
}

void LoadALargeDocument(benchmark::State& state)
{
    application();
    const QByteArray bytes = largeDocument();
    Clock::duration ours {};
    Clock::duration floor {};
    for (auto _ : state) {
        const auto start = Clock::now();
        const auto setting = TMXDeviceSetting::createFromElement(
            TMXXMLElement::parseDocument(bytes), QStringLiteral("TMXInfo"));
        benchmark::DoNotOptimize(setting.get());
        const auto middle = Clock::now();
        pugi::xml_document document;
        benchmark::DoNotOptimize(document.load_buffer(bytes.constData(), size_t(bytes.size())));
        floor += Clock::now() - middle;
        ours += middle - start;
        if (!setting)
            state.SkipWithError("the document was refused");
    }
    report(state, ours, floor, 4);
    state.counters["bytes"] = double(bytes.size());
}

// 500 settings of the four kinds, each as a container widget with its caption and the bare control.
void bareWidgets(QWidget& parent)
{
    for (int i = 0; i < 500; ++i) {
        auto* row = new QWidget(&parent);
        row->setGeometry(20, 15 + 35 * i, 700, 35);
        auto* caption = new QLabel(QStringLiteral("Setting %1:").arg(i), row);
        caption->setGeometry(0, 4, 285, 18);
        switch (i % 4) {
        case 0: {
            auto* combo = new QComboBox(row);
            combo->addItems({QStringLiteral("Low"), QStringLiteral("Medium"), QStringLiteral("High")});
            combo->setGeometry(287, 2, 200, 22);
            break;
        }
        case 1:
            (new QCheckBox(row))->setGeometry(290, 2, 22, 22);
            break;
        case 2:
            (new QLineEdit(QStringLiteral("Second floor, room 214"), row))->setGeometry(291, 2, 192, 22);
            break;
        default: {
            auto* number = new QLineEdit(QStringLiteral("15"), row);
            number->setGeometry(290, 2, 192, 22);
            auto* stepper = new QSpinBox(row);
            stepper->setGeometry(484, 2, 22, 22);
            (new QLabel(QStringLiteral("(1~240) min"), row))->setGeometry(511, 4, 200, 18);
            break;
        }
        }
        row->show();
    }
}

void BuildAPage(benchmark::State& state)
{
    Page page("<root><TMXInfo>" + mixedPage("General", 0, 500) + "</TMXInfo></root>");
    Clock::duration ours {};
    Clock::duration floor {};
    for (auto _ : state) {
        const auto start = Clock::now();
        page.view.createChildren();
        const auto middle = Clock::now();
        {
            QWidget parent;
            bareWidgets(parent);
            floor += Clock::now() - middle;
        }
        ours += middle - start;
        // The page's views of the run before go at the next turn of the event loop.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    report(state, ours, floor, 2);
}

} // namespace

BENCHMARK(ChangeOnAPageWithRules)->Unit(benchmark::kMillisecond);
BENCHMARK(LoadALargeDocument)->Unit(benchmark::kMillisecond);
BENCHMARK(BuildAPage)->Unit(benchmark::kMillisecond);
