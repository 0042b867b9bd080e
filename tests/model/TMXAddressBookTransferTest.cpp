/*
 * Reads and writes address books on a simulated device through the static calls of
 * TMXSNMPDeviceInfo. Each call takes an exchange record that holds the request to send and the
 * reply header to expect, and tests alter either the record or the device's behaviour to see which
 * replies count. Books are generated byte patterns, so a lost, repeated or shifted piece shows up
 * in the comparison. Tests that involve waiting install a clock of their own first and measure
 * time on it.
 */
#include "model/TMXSNMPDeviceInfo.h"
#include "model/_BookRequestData.h"

#include "tests/support/ScopedClock.h"
#include "tests/support/SimulatedDevice.h"
#include "tests/support/SkipClock.h"
#include "tests/support/WaitScaledClock.h"

#include <gtest/gtest.h>

using namespace nexolt::testsupport;
using namespace std::chrono_literals;

namespace {

_RawBinaryData block(const std::string& bytes)
{
    // The stated length starts out equal to the real one; tests that need a mismatch change it
    // afterwards.
    return {QByteArray::fromStdString(bytes), uint32_t(bytes.size()), {}};
}

// The exchange records as the device's settings document describes its book: reply headers that begin
// with the device's mark, or, with stateMark false, of which it says nothing but their length.
_BookRequestData bookData(bool stateMark = true)
{
    _RawBinaryData reply;
    reply.length = AddressBookStore::kReplyHeaderSize;
    reply.dataPtr = QByteArray(AddressBookStore::kReplyMark).leftJustified(int(reply.length), '\0');
    // `described` gets one byte of 1 for each byte of the mark, so the zero padding behind the
    // mark is not covered. Left empty, it covers no byte of the header.
    if (stateMark)
        reply.described = QByteArray(int(strlen(AddressBookStore::kReplyMark)), '\1');
    _BookRequestData book;
    book.getData.hostToPrinter = block(AddressBookStore::readRequest());
    book.getData.printerToHost = reply;
    book.setData.hostToPrinter = block(AddressBookStore::writeRequest());
    book.setData.printerToHost = reply;
    return book;
}

std::string pattern(size_t size, int seed)
{
    std::string bytes(size, '\0');
    // Seed 1 gives 1, 32, 63 and so on, repeating only after 256 bytes because 31 is odd. Two
    // seeds that differ modulo 256 differ at every position.
    for (size_t i = 0; i < size; ++i)
        bytes[i] = char((i * 31 + seed) & 0xFF);
    return bytes;
}

class AddressBookTransferTest : public testing::Test
{
protected:
    QString address() const { return QString::fromStdString(m_device.address()); }

    SimulatedDevice m_device {KorvaneDeviceProfile::colour()};
};

} // namespace

TEST_F(AddressBookTransferTest, ABookOfAtLeast4096BytesIsReadWhole)
{
    m_device.addressBook().setBook(pattern(4096, 1));
    EXPECT_EQ(TMXSNMPDeviceInfo::getDirectoryData(address(), bookData()).toStdString(), pattern(4096, 1));

    m_device.addressBook().setBook(pattern(50000, 2));
    m_device.addressBook().setSegments(3);
    EXPECT_EQ(TMXSNMPDeviceInfo::getDirectoryData(address(), bookData()).toStdString(), pattern(50000, 2));

    ASSERT_TRUE(m_device.waitForAddressBookRequests(2));
    // Two reads leave exactly two requests, so the book set to three segments was still asked for
    // once.
    EXPECT_EQ(m_device.addressBookRequests(), std::vector<std::string>(2, AddressBookStore::readRequest()));
}

TEST_F(AddressBookTransferTest, ABookDeclaredShorterThan4096BytesIsNoBook)
{
    m_device.addressBook().setBook(pattern(4096, 1));
    // The device still holds 4096 bytes, so the declared length alone, one below the limit, turns
    // the book down.
    m_device.addressBook().setDeclaredLength(4095);
    EXPECT_TRUE(TMXSNMPDeviceInfo::getDirectoryData(address(), bookData()).isNull());

    m_device.addressBook().setDeclaredLength(0);
    EXPECT_TRUE(TMXSNMPDeviceInfo::getDirectoryData(address(), bookData()).isNull());
}

TEST_F(AddressBookTransferTest, ASilentDeviceIsWaitedForOneReplyTimeOut)
{
    m_device.addressBook().setBook(pattern(4096, 1));
    m_device.setFault(9403, DeviceFault::silent());
    // A time-out below 1 stands for 20 s.
    for (const auto& [timeOutValue, wait] : {std::pair {0, 20000ms}, {-5, 20000ms}, {3000, 3000ms}}) {
        SCOPED_TRACE(timeOutValue);
        _BookRequestData book = bookData();
        book.getData.timeOutValue = timeOutValue;
        WaitScaledClock clock(50);
        ScopedClock installed(clock);
        const auto start = clock.now();
        EXPECT_TRUE(TMXSNMPDeviceInfo::getDirectoryData(address(), book).isNull());
        const auto took = clock.now() - start;
        EXPECT_GE(took, wait);
        // The upper bound rules out a second wait: one time-out of 20 s must end before 30 s,
        // while two would take 40 s. For 3 s the bound is 4.5 s.
        EXPECT_LT(took, wait * 3 / 2);
    }
}

TEST_F(AddressBookTransferTest, RecordsThatDoNotFitTheirBlocksAreNotSent)
{
    m_device.addressBook().setBook(pattern(4096, 1));
    _BookRequestData tooLong = bookData();
    // Only the stated length changes, not the bytes behind it. The device holds a readable book,
    // so a null result is down to the record.
    tooLong.getData.hostToPrinter.length = 17;
    _BookRequestData shortHeader = bookData();
    shortHeader.getData.printerToHost.length = 12;

    EXPECT_TRUE(TMXSNMPDeviceInfo::getDirectoryData(address(), tooLong).isNull());
    EXPECT_TRUE(TMXSNMPDeviceInfo::getDirectoryData(address(), shortHeader).isNull());
}

TEST_F(AddressBookTransferTest, AWrittenBookRoundTripsAndTheDevicesResultDecides)
{
    SkipClock clock;
    ScopedClock installed(clock);
    m_device.addressBook().setBook(pattern(4096, 1));
    const QByteArray written = QByteArray::fromStdString(pattern(4096, 9));
    const auto start = clock.now();

    EXPECT_TRUE(TMXSNMPDeviceInfo::setDirectoryData(address(), bookData(), written));

    // The write takes at least 9 s on the installed clock, which is why this test does not run on
    // real time.
    EXPECT_GE(clock.now() - start, 9s);
    EXPECT_EQ(m_device.addressBook().book(), written.toStdString());
    EXPECT_EQ(TMXSNMPDeviceInfo::getDirectoryData(address(), bookData()), written);

    m_device.addressBook().setWriteResult(1);
    // A result other than 0 makes the call fail, and the book stored before must still be there,
    // not the new one of x's.
    EXPECT_FALSE(TMXSNMPDeviceInfo::setDirectoryData(address(), bookData(), QByteArray(4096, 'x')));
    EXPECT_EQ(m_device.addressBook().book(), written.toStdString());

    ASSERT_TRUE(m_device.waitForAddressBookRequests(3));
    // The order was write, read, write, so entry 0 is the first write: the request bytes followed
    // directly by the book.
    EXPECT_EQ(m_device.addressBookRequests()[0], AddressBookStore::writeRequest() + written.toStdString());
}

TEST_F(AddressBookTransferTest, OnlyTheDevicesOwnWholeReplySaysTheBookWasStored)
{
    SkipClock clock;
    ScopedClock installed(clock);
    m_device.addressBook().setBook(pattern(4096, 1));
    const QByteArray book = QByteArray::fromStdString(pattern(4096, 3));
    const std::string result(4, '\0');
    // A full reply is this header and then four result bytes, all zero for success.
    const std::string header = std::string(AddressBookStore::kReplyMark) + std::string(11, '\0');
    const struct
    {
        const char* name;
        std::string reply;
        bool stateMark;
        bool stored;
    } cases[] = {
        {"the device's header and result 0", header + result, true, true},
        {"twenty zero bytes", std::string(20, '\0'), true, false},
        {"twenty zero bytes, the mark not described", std::string(20, '\0'), false, false},
        {"another header", "XBOOK" + std::string(11, '\0') + result, true, false},
        {"any header that is not empty, the mark not described", "XBOOK" + std::string(11, '\0') + result,
            false, true},
        {"the header alone", header, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_device.addressBook().setWriteReply(c.reply);
        EXPECT_EQ(TMXSNMPDeviceInfo::setDirectoryData(address(), bookData(c.stateMark), book), c.stored);
    }

    // A read whose header is not the device's is no book either.
    m_device.addressBook().setBook(pattern(4096, 1));
    _BookRequestData other = bookData();
    // Here the record's expected mark is changed and the device's reply is not; the last line
    // shows that the same book reads well with the right record.
    other.getData.printerToHost.dataPtr[0] = 'X';
    EXPECT_TRUE(TMXSNMPDeviceInfo::getDirectoryData(address(), other).isNull());
    EXPECT_EQ(TMXSNMPDeviceInfo::getDirectoryData(address(), bookData()).toStdString(), pattern(4096, 1));
}
