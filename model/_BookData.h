#pragma once

#include <QByteArray>
#include <QList>

#include <cstdint>
#include <memory>

// The records of an address-book exchange with a device. The address-book model fills them from the device's
// own description of its book; the transports move the bytes.

class TMXAddressbookEntry;
struct _EntryMetaData;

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

struct _BookData
{
    _PrinterRequestData getData;
    _PrinterRequestData setData;
    // The record layout and the decoded entries, used by the address-book model only.
    std::shared_ptr<_EntryMetaData> setMetaData;
    QList<std::shared_ptr<TMXAddressbookEntry>> entries;
};
