#pragma once

// purgely's whole program, from blocking the quit signals to the end of its event loop: main() is this
// alone, and tests run it with their own desktop services installed.
int purgelyMain(int argc, char* argv[]);
