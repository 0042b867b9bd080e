#include "KorvaneFramework/Cmn/ISDevicePort.h"
#include "KorvaneFramework/Cmn/STCPDeviceInfo.h"

#include "tests/support/LoopbackAddress.h"
#include "tests/support/TcpService.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

using namespace KorvaneFramework::Common;
using namespace nexolt::testsupport;

// The logger reads its policy from the current folder when a module first logs, once per process, and keeps
// writing to "./Log.txt": this executable holds this one test, which moves into its own folder for good
// before any port logs.
TEST(STCPDevicePortLogTest, LogsByteCountsButNeverTheBytes)
{
    const TempFolder folder;
    std::ofstream(folder / "Debug.plist")
        << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict><key>Modules</key>"
           "<dict><key>KF_CMN_NET</key><integer>2</integer></dict></dict></plist>\n";
    std::filesystem::current_path(folder.path());

    const LoopbackAddress address = LoopbackAddress::leaseIPv4();
    TcpService device(
        address.text(), 9100, [](TcpConnection& connection) { connection.write(connection.read()); });
    const std::string secret = "@PJL SET JOBACCOUNTING PASSWORD=\"s3cr3t-7781\"\r\n";
    ISDevicePort* port = Net::STCPDeviceInfo(address.text().c_str(), 9100).createPort();
    uint32_t done = 0;
    char echo[256];
    EXPECT_TRUE(port->open());
    EXPECT_TRUE(port->write(secret.data(), uint32_t(secret.size()), done, 5000));
    EXPECT_TRUE(port->read(echo, sizeof echo, done, 5000));
    port->releasePort();

    std::stringstream log;
    log << std::ifstream(folder / "Log.txt").rdbuf();
    const std::string size = std::to_string(secret.size());
    EXPECT_NE(log.str().find("STCPDevicePort::write size: " + size), std::string::npos) << log.str();
    EXPECT_NE(log.str().find("STCPDevicePort::read size: " + size), std::string::npos) << log.str();
    EXPECT_EQ(log.str().find("s3cr3t"), std::string::npos) << log.str();
}
