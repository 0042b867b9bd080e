#pragma once

#include <QByteArray>
#include <QString>

// Sends a file to the selected printer as a PJL job: the universal exit, "@PJL", the caller's header, the
// file and the universal exit. Blocking (the device keeps the connection a while after the last byte);
// progress goes out as "BytesWritten" notices.
class TMXFileSender
{
public:
    static void sendFileWithPath(const QString& path, const QByteArray& header);
};
