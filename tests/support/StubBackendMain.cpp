// The test scheduler's backend for schemes whose real backend Debian ships only with the full CUPS package
// (usb, lpd, dnssd, mdns): queues with these schemes can be added and listed, and a job fails cleanly.

#include <cstdio>
#include <cstdlib>
#include <string>

#include <cups/backend.h>

int main(int argc, char* argv[])
{
    if (argc == 1)
        return CUPS_BACKEND_OK; // finds no devices
    const char* uri = std::getenv("DEVICE_URI");
    const std::string text = uri ? uri : argv[0];
    const std::string scheme = text.substr(0, text.find(':'));
    std::fprintf(stderr, "ERROR: The %s backend is not available in the test scheduler.\n", scheme.c_str());
    return CUPS_BACKEND_FAILED;
}
