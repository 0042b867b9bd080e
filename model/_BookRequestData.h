#pragma once

#include <QByteArray>

#include <cstdint>

// The request templates of an address-book exchange with a device. The address-book model fills them from
// the device's own description of its book (its _BookData adds the record layout and the entries); the
// transports move the bytes.

struct _RawBinaryData
{
    // The first `length` bytes are the block; a length beyond the bytes held makes the block unusable.
    QByteArray dataPtr;
    uint32_t length = 0;
    // Of a reply header: which bytes of dataPtr the device's description states (non-zero), so that a
    // reply can be checked against them. Empty when it states none.
    QByteArray described;
};

struct _PrinterRequestData
{
    // The request sent to the device.
    _RawBinaryData hostToPrinter;
    // The device's reply header: its length, and the bytes the description states it holds.
    _RawBinaryData printerToHost;
    // Milliseconds to wait for the reply header; below 1 means the transport's default.
    int32_t timeOutValue = 0;
};

struct _BookRequestData
{
    _PrinterRequestData getData;
    _PrinterRequestData setData;
};
