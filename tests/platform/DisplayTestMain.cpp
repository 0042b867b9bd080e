// The main of the tests that need a real X display: a private virtual display (Xvfb, no window manager),
// and an application on it around GoogleTest.
#include "tests/support/ChildProcess.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

using namespace nexolt::testsupport;

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // Xvfb picks a free display itself and writes its number once it takes connections.
    auto display = std::make_unique<ChildProcess>(std::vector<std::string> {"Xvfb", "-displayfd", "1", "-screen",
        "0", "800x600x24", "-nolisten", "tcp"});
    // Its warnings share the output: the number is the line of digits alone.
    std::string number;
    for (size_t lines = 1; number.empty() && display->waitForOutput("\n", std::chrono::seconds(30), lines);
         ++lines) {
        std::istringstream output(display->output());
        for (std::string line; std::getline(output, line);)
            if (!line.empty() && line.find_first_not_of("0123456789") == std::string::npos)
                number = line;
    }
    if (number.empty()) {
        std::fprintf(stderr, "the virtual display did not start: %s\n", display->output().c_str());
        return 1;
    }
    qputenv("DISPLAY", QByteArray(":") + QByteArray::fromStdString(number));
    qputenv("QT_QPA_PLATFORM", "xcb");
    int result = 0;
    {
        QApplication application(argc, argv);
        result = RUN_ALL_TESTS();
    }
    return result;
}
