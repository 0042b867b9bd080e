// The fake scan/fax service, for tests and the demo.
#include "tests/fakes/FakeMain.h"
#include "tests/fakes/FakeScanFaxService.h"

int main(int argc, char** argv)
{
    return runFake<FakeScanFaxService>(argc, argv);
}
