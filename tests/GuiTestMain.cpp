// The main of the GUI test executables: an offscreen application around GoogleTest.
#include "platform/gui/PaletteColors.h"

#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    // The windows drawn as `nexolt --palette dark` draws them.
    if (qEnvironmentVariable("NEXOLT_PALETTE") == QLatin1String("dark")) {
        PaletteColors::applyDarkPalette();
    }
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
