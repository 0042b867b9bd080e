// The main of the GUI test executables: an offscreen application around GoogleTest.
#include "platform/gui/ApplicationStyle.h"
#include "platform/gui/PaletteColors.h"

#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    // The windows drawn as nexolt draws them, with `--palette dark` or without.
    if (qEnvironmentVariable("NEXOLT_PALETTE") == QLatin1String("dark"))
        PaletteColors::applyDarkPalette();
    else
        QApplication::setStyle(new ApplicationStyle);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
