// The fake daemon manager, for tests and the demo; the application starts it without arguments.
#include "tests/fakes/FakeDaemonManager.h"
#include "tests/fakes/FakeMain.h"

int main(int argc, char** argv)
{
    return runFake<FakeDaemonManager>(argc, argv, QString::fromLocal8Bit(argv[0]));
}
