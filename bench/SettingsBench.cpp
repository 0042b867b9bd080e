// The device-settings page against the work it cannot avoid, measured in the same run:
// - one change on a page of 2,000 combo boxes with a chain of rules, against the same change on the same
// page
//   without rules (a ratio of at most 5);
// - reading a 1 MB settings document into the page's model, against pugixml's bare parse of the same bytes
//   (at most 3);
// - building and laying out a page of 500 settings, against creating 500 bare Qt widgets of the same kinds
//   (at most 2).
#include "settings/TMXComboBoxControl.h"
#include "settings/TMXDeviceSetting.h"
#include "settings/TMXDeviceSettingsView.h"

#include "app/TMXPopUpButton.h"
#include "model/TMXDataModel.h"
#include "model/TMXDeviceConfig.h"
#include "model/TMXPrinter.h"
#include "model/TMXPrinterInfo.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>

#include <benchmark/benchmark.h>
#include <pugixml.hpp>

#include <chrono>

namespace {

using Clock = std::chrono::steady_clock;

QApplication& application()
{
    static int argc = 1;
    static char name[] = "bench_settings";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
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

// The four kinds of a page in turn: combo box, check box, edit box, number.
QByteArray mixedSetting(int i)
{
    const QByteArray name = "S" + QByteArray::number(i);
    const QByteArray label = " STRING=\"Setting " + QByteArray::number(i) + "\"";
    switch (i % 4) {
    case 0:
        return "<" + name + " TYPE=\"COMBOBOX\"" + label
            + " CURRENT=\"Medium\" FACTORY=\"Medium\" DisabledItem=\"Off\"><Low STRING=\"Low\"/>"
              "<Medium STRING=\"Medium\"/><High STRING=\"High\"/><Off STRING=\"Off\"/></"
            + name + ">";
    case 1:
        return "<" + name + " TYPE=\"CHECKBOX\"" + label + " CURRENT=\"" + name + "_On\" FACTORY=\"" + name
            + "_Off\"><" + name + "_On STRING=\"On\"/><" + name + "_Off STRING=\"Off\"/></" + name + ">";
    case 2:
        return "<" + name + " TYPE=\"EDITBOX\"" + label
            + " CURRENT=\"Second floor, room 214\" MAX=\"64\"><UnAllowedCharacters>&lt;&gt;&amp;"
              "</UnAllowedCharacters></"
            + name + ">";
    default:
        return "<" + name + " TYPE=\"INTEGER\"" + label
            + " CURRENT=\"15\" FACTORY=\"15\" MIN=\"1\" MAX=\"240\"" + " STEP=\"1\" UNIT=\"min\"/>";
    }
}

QByteArray mixedPage(const QByteArray& name, int first, int count)
{
    QByteArray xml = "<" + name + " STRING=\"" + name + "\">";
    for (int i = first; i < first + count; ++i)
        xml += mixedSetting(i);
    return xml + "</" + name + ">";
}

// About 1 MB: pages of the four kinds and a rule for every combo box.
QByteArray largeDocument()
{
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><root><XMLVersion>1.0</XMLVersion><TMXInfo>";
    int settings = 0;
    for (int page = 0; xml.size() < 900 * 1024; ++page, settings += 500)
        xml += mixedPage("Page" + QByteArray::number(page), settings, 500);
    xml += "</TMXInfo><Dependencies>";
    for (int i = 4; i < settings; i += 4)
        xml += "<S" + QByteArray::number(i) + "><Disable><Condition><S" + QByteArray::number(i - 4)
            + " CURRENT=\"Low\"/></Condition></Disable></S" + QByteArray::number(i) + ">";
    return xml + "</Dependencies></root>";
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
    ~Page() { TMXDataModel::sharedDataModel().setSelectedPrinter(nullptr); }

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

void report(benchmark::State& state, Clock::duration ours, Clock::duration floor)
{
    state.counters["ratio"] = double(ours.count()) / double(floor.count() ? floor.count() : 1);
}

void ChangeOnAPageWithRules(benchmark::State& state)
{
    constexpr int kChanges = 20;
    Clock::duration floor {};
    {
        Page bare(comboPage(2000, false));
        const auto start = Clock::now();
        for (int i = 0; i < kChanges; ++i)
            bare.change();
        floor = (Clock::now() - start) / kChanges;
    }
    Page page(comboPage(2000, true));
    Clock::duration ours {};
    for (auto _ : state) {
        const auto start = Clock::now();
        page.change();
        ours += Clock::now() - start;
    }
    report(state, ours / state.iterations(), floor);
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
    report(state, ours, floor);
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
    report(state, ours, floor);
}

} // namespace

BENCHMARK(ChangeOnAPageWithRules)->Unit(benchmark::kMillisecond);
BENCHMARK(LoadALargeDocument)->Unit(benchmark::kMillisecond);
BENCHMARK(BuildAPage)->Unit(benchmark::kMillisecond);
