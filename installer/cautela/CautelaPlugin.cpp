// The plug-in's entry point, looked up by name by the installer that loads the library.
#include "installer/cautela/CautelaPane.h"

extern "C" __attribute__((visibility("default"))) QWizardPage* cautelaCreatePane(QWidget* parent)
{
    return new CautelaPane(parent);
}
