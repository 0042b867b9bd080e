#pragma once

#include "installer/authorization/BASCommand.h"
#include "installer/authorization/HelperConstants.h"

#include <QString>
#include <QVariantMap>

#include <chrono>
#include <cstdint>
#include <span>

class Authorization;

// The client's side of the helper exchange. Both calls block (at most the limit given): run them on a
// worker.
namespace HelperClient {

// Sends the request to the bundle's helper and reads its response: 0 when the exchange went through (the
// command's own result is then BASGetErrorFromResponse of the response), -50 for a missing, non-text or
// too long command or a bad identifier, 100002 for a command not in the table, else 100000 + errno. The
// helper checks the command's right for this process with polkit, so no secret is sent and the
// authorization is not read. Descriptors the response lists arrive as descriptors of this process, owned
// by the caller (BASCloseDescriptorArray).
int32_t BASExecuteRequestInHelperTool(const Authorization& authorization,
    std::span<const BASCommand> commands, const QString& bundleID, const QVariantMap& request,
    QVariantMap* response, std::chrono::milliseconds limit = Helper::kClientLimit);

// 3 neither the helper nor its units are installed, 2 one of them is missing, 1 both are there but the
// socket refuses connections (the units are not enabled), 0 the helper answers.
int BASDiagnoseFailure(const Authorization& authorization, const QString& bundleID);

} // namespace HelperClient
