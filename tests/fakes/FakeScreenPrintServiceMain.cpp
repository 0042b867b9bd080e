// The fake screen-print service, for tests and the demo.
#include "tests/fakes/FakeMain.h"
#include "tests/fakes/FakeScreenPrintService.h"

int main(int argc, char** argv)
{
    return runFake<FakeScreenPrintService>(argc, argv);
}
