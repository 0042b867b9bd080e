/*
 * Hands the command line to trellickMain and returns its result.
 */
#include "filter/FilterCommands.h"

int main(int argc, char* argv[])
{
    return trellickMain(argc, argv);
}
