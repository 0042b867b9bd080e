/*
 * Checks synchronous SNMP requests against simulated devices, the strict parsing of OID texts and
 * the lifetime of the shared SNMP state. Most requests go through a helper that makes an SSNMP
 * object for one call, so the state is taken and given back each time. Answers arrive in a map
 * keyed by OID text, and the wanted type decides which member of a value is filled. The tests of
 * the state rely on every earlier use having been given back, since they expect it to be gone once
 * their own objects end.
 */
#include "KorvaneFramework/Cmn/SSNMP.h"
#include "KorvaneFramework/Cmn/SSNMPApp.h"
#include "KorvaneFramework/Cmn/SSNMPOid.h"

#include "tests/support/KorvaneDeviceOids.h"
#include "tests/support/SimulatedDevice.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

using namespace KorvaneFramework;
using namespace KorvaneFramework::SNMPSDK;
using namespace nexolt::testsupport;

namespace {

constexpr char kTrayCapacity1[] = "1.3.6.1.2.1.43.8.2.1.9.1.1";
constexpr char kMissing[] = "1.3.6.1.2.1.1.99.0";
constexpr uint32_t kTimeoutMs = 1000;

// Copies the buffer into a standard vector, so that a whole value can be compared at once. An
// empty buffer gives an empty vector.
std::vector<uint8_t> bytesOf(const SSNMPOidValue& value)
{
    std::vector<uint8_t> bytes;
    for (size_t i = 0; i < value.m_byte_value.size(); ++i)
        bytes.push_back(value.m_byte_value[i]);
    return bytes;
}

// One request from a fresh object of the given interface choice, the state taken by the object itself.
bool request(const std::string& host, const SSNMPOidDescList& oids, SSNMPOidValueMap& answers,
    SSNMP::InterfaceUsing interfaceUsing = SSNMP::IU_ALL_INTERFACES, uint32_t timeoutMs = kTimeoutMs)
{
    // The object ends when the helper returns, and its use of the state with it. The answers
    // belong to the caller and stay.
    SSNMP snmp(interfaceUsing);
    return snmp.requestSync(host.c_str(), oids, answers, timeoutMs);
}

} // namespace

TEST(SSNMPTest, ReturnsTextBytesAndIntegersFromEveryInterfaceChoice)
{
    SimulatedDevice device(KorvaneDeviceProfile::colour("KC2860-0A1B2C"));
    // The zero byte in the middle shows that the length does not come from a terminator, and 0x80
    // and 0xFF show that high bytes arrive unchanged.
    device.setSnmpValue(oids::kStatus, SnmpValue::bytes({0x03, 0x80, 0xFF, 0x00, 80, 65, 50, 35}));
    // A negative number, so the sign has to survive the encoding and the decoding.
    device.setSnmpValue(kTrayCapacity1, SnmpValue::integer(-250));
    const SSNMPOidDescList oids = {
        {oids::kSysName, SSNMPOidDesc::OVT_STRING},
        {oids::kStatus, SSNMPOidDesc::OVT_BYTE_BUFFER},
        {kTrayCapacity1, SSNMPOidDesc::OVT_INTEGER},
        // Asked twice: answered once, with the first description's type.
        {oids::kSysName, SSNMPOidDesc::OVT_BYTE_BUFFER},
    };
    for (const auto choice : {SSNMP::IU_ALL_INTERFACES, SSNMP::IU_ANY_ADDRESS, SSNMP::IU_LOCAL_ADDRESS}) {
        SCOPED_TRACE(choice);
        // A new map for each choice, so answers from the round before cannot satisfy the checks.
        SSNMPOidValueMap answers;
        ASSERT_TRUE(request(device.address(), oids, answers, choice));
        // Four descriptions but three different OIDs, since the name is asked for twice.
        ASSERT_EQ(answers.size(), 3u);

        const SSNMPOidValue& name = answers.at(TKFString(oids::kSysName));
        EXPECT_EQ(name.m_desc.m_type, SSNMPOidDesc::OVT_STRING);
        // The library's display form of a printable text.
        EXPECT_STREQ(name.m_str_value.c_str(), "\"KC2860-0A1B2C\"");

        const SSNMPOidValue& status = answers.at(TKFString(oids::kStatus));
        EXPECT_EQ(status.m_desc.m_type, SSNMPOidDesc::OVT_BYTE_BUFFER);
        EXPECT_EQ(bytesOf(status), (std::vector<uint8_t> {0x03, 0x80, 0xFF, 0x00, 80, 65, 50, 35}));
        // Only the form that was asked for is filled.
        EXPECT_TRUE(status.m_str_value.empty());

        const SSNMPOidValue& capacity = answers.at(TKFString(kTrayCapacity1));
        EXPECT_EQ(capacity.m_desc.m_type, SSNMPOidDesc::OVT_INTEGER);
        EXPECT_EQ(capacity.m_int_value, -250);
    }
}

TEST(SSNMPTest, AMissingObjectFailsAnIPv4RequestAndComesBackEmptyOverIPv6)
{
    SimulatedDevice::Options options;
    // Needed for the device to have the IPv6 address that is dereferenced below.
    options.ipv6 = true;
    SimulatedDevice device(KorvaneDeviceProfile::mono("KM1710-3D4E5F"), options);
    const SSNMPOidDescList oids = {
        {oids::kSysName, SSNMPOidDesc::OVT_BYTE_BUFFER},
        {kMissing, SSNMPOidDesc::OVT_INTEGER},
    };

    // SNMPv1: the agent refuses the whole request with an error status.
    SSNMPOidValueMap answers;
    EXPECT_FALSE(request(device.address(), oids, answers));
    EXPECT_TRUE(answers.empty());

    // SNMPv2c: each missing object comes back as an exception of no length.
    ASSERT_TRUE(request(*device.ipv6Address(), oids, answers));
    ASSERT_EQ(answers.size(), 2u);
    const SSNMPOidValue& name = answers.at(TKFString(oids::kSysName));
    // The buffer has no terminator, so its length is passed along, and a pointer is taken only
    // when there is at least one byte. Asked for as bytes, the name comes without the quotes of
    // the display form.
    EXPECT_EQ(std::string(name.m_byte_value.size() ? (const char*)name.m_byte_value.getConstPtr(0) : "",
                  name.m_byte_value.size()),
        "KM1710-3D4E5F");
    const SSNMPOidValue& missing = answers.at(TKFString(kMissing));
    // The same 0 as a real value of zero, so the number alone does not tell a caller that the
    // object is missing.
    EXPECT_EQ(missing.m_int_value, 0);
    EXPECT_TRUE(missing.m_byte_value.empty());

    const SSNMPOidDescList missingOnly = {{kMissing, SSNMPOidDesc::OVT_STRING}};
    ASSERT_TRUE(request(*device.ipv6Address(), missingOnly, answers));
    EXPECT_TRUE(answers.at(TKFString(kMissing)).m_str_value.empty());
}

TEST(SSNMPTest, ASilentAgentFailsWithoutLeavingEarlierAnswers)
{
    SimulatedDevice device;
    const SSNMPOidDescList oids = {{oids::kSysName, SSNMPOidDesc::OVT_STRING}};
    SSNMPOidValueMap answers;
    // Fills the map first. Without an earlier answer in it, the empty map after the failure would
    // prove nothing.
    ASSERT_TRUE(request(device.address(), oids, answers));

    device.setSnmpSilent(true);
    // The short timeout keeps the test quick, since no answer will come to end the wait sooner.
    EXPECT_FALSE(request(device.address(), oids, answers, SSNMP::IU_ANY_ADDRESS, 50));
    EXPECT_TRUE(answers.empty());
}

TEST(SSNMPTest, RequestsNeedTheStateAndRefuseMalformedOids)
{
    SSNMPOidValueMap answers;
    // An entry from before the call, which the failing request has to clear away.
    answers[TKFString("1.3")] = SSNMPOidValue();
    {
        SSNMP snmp(SSNMP::IU_ANY_ADDRESS);
        ASSERT_TRUE(SSNMP::IsInitialized());
        // An unparsable OID fails before anything is sent.
        const SSNMPOidDescList malformed = {{"", SSNMPOidDesc::OVT_STRING}};
        EXPECT_FALSE(snmp.requestSync("127.0.0.1", malformed, answers, kTimeoutMs));
        EXPECT_TRUE(answers.empty());
    }
    // The object's end gave back the only use, so a further Deinitialize has nothing to end and
    // returns false.
    EXPECT_FALSE(SSNMP::IsInitialized());
    EXPECT_FALSE(SSNMP::Deinitialize());
}

TEST(SSNMPTest, OidTextsParseStrictly)
{
    const SSNMPOid oid(TKFString("1.3.6.1.2.1.1.5.0"));
    // Nine numbers, so index 8 is the last one, the trailing 0.
    EXPECT_EQ(oid.getCount(), 9u);
    EXPECT_EQ(oid.getSubIds()[8], 0u);
    const SSNMPOid back(oid.getSubIds(), oid.getCount());
    EXPECT_STREQ(back.getText().c_str(), "1.3.6.1.2.1.1.5.0");
    // The largest 32-bit value must print unsigned, not as -1.
    const uint32_t large[] = {1, 4294967295u};
    EXPECT_STREQ(SSNMPOid(large, 2).getText().c_str(), "1.4294967295");

    // One number and 128 more make 129, one past the 128 that SNMP allows in an OID.
    std::string tooLong = "1";
    for (int i = 0; i < 128; ++i)
        tooLong += ".1";
    // Each text has a single flaw: empty, a dot at the start or end, an empty part, a letter,
    // 4294967296 as one more than 32 bits hold, a trailing space, or too many parts.
    for (const std::string& text :
        {std::string(), std::string(".1.3"), std::string("1.3."), std::string("1..3"), std::string("1.a"),
            std::string("1.4294967296"), std::string("1.3 "), tooLong}) {
        EXPECT_THROW(SSNMPOid {TKFString(text.c_str())}, SSNMPOid::CreateFailedException) << text;
    }
    // The array is valid here; the count of zero alone is refused.
    EXPECT_THROW(SSNMPOid(large, 0), SSNMPOid::CreateFailedException);
}

TEST(SSNMPTest, ThreadsShareTheStateAndItEndsWithTheLastUse)
{
    SimulatedDevice device;
    const SSNMPOidDescList oids = {{oids::kSysName, SSNMPOidDesc::OVT_STRING}};

    // The first object's end leaves the state to the second.
    {
        // Held by pointer so that it can end before the second object. Plain locals are destroyed
        // in the reverse order of their declaration.
        auto first = std::make_unique<SSNMP>(SSNMP::IU_ANY_ADDRESS);
        SSNMP second(SSNMP::IU_ANY_ADDRESS);
        first.reset();
        SSNMPOidValueMap answers;
        EXPECT_TRUE(second.requestSync(device.address().c_str(), oids, answers, kTimeoutMs));
    }
    EXPECT_FALSE(SSNMP::IsInitialized());

    // While this thread holds uses, workers make their requests at once, not after it has given them back.
    ASSERT_TRUE(SSNMP::Initialize());
    // Two uses by this thread, which have to be matched by two calls of Deinitialize further down.
    ASSERT_TRUE(SSNMP::Initialize());
    std::atomic<int> answered {0};
    std::vector<std::thread> workers;
    for (int i = 0; i < 4; ++i) {
        workers.emplace_back([&] {
            // Each worker makes its own object, because one made by another thread does not serve
            // it.
            SSNMP snmp(SSNMP::IU_ANY_ADDRESS);
            SSNMPOidValueMap answers;
            // The lookup runs only after a successful request. On an empty map at() would throw,
            // and an exception leaving a thread ends the whole process.
            if (snmp.requestSync(device.address().c_str(), oids, answers, kTimeoutMs)
                && answers.at(TKFString(oids::kSysName)).m_str_value.length() > 0)
                ++answered;
        });
    }
    // All workers are joined before the count is read and before this thread gives back its uses,
    // so the requests ran while the state was held here.
    for (std::thread& worker : workers)
        worker.join();
    EXPECT_EQ(answered.load(), 4);
    // The uses go from 2 to 1 and then to 0. The state survives the first call, ends with the
    // second, and the third finds nothing to give back.
    EXPECT_TRUE(SSNMP::Deinitialize());
    EXPECT_TRUE(SSNMP::IsInitialized());
    EXPECT_TRUE(SSNMP::Deinitialize());
    EXPECT_FALSE(SSNMP::IsInitialized());
    EXPECT_FALSE(SSNMP::Deinitialize());
}
