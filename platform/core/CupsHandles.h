#pragma once

// Owners of the CUPS client library's handles, for everything that speaks to the scheduler or reads a PPD.

#include <cups/cups.h>
// The PPD calls are deprecated in the client library but are the only way to read a queue's PPD.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#include <cups/ppd.h>

#include <memory>

namespace Cups {

struct HttpClose
{
    void operator()(http_t* http) const { httpClose(http); }
};

struct IppDelete
{
    void operator()(ipp_t* ipp) const { ippDelete(ipp); }
};

struct PpdClose
{
    void operator()(ppd_file_t* ppd) const { ppdClose(ppd); }
};

using Http = std::unique_ptr<http_t, HttpClose>;
using Ipp = std::unique_ptr<ipp_t, IppDelete>;
using Ppd = std::unique_ptr<ppd_file_t, PpdClose>;

} // namespace Cups

#pragma GCC diagnostic pop
