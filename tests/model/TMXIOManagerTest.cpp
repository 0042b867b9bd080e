/*
 * Checks vendor control requests to USB printers against a fake backend that records what each
 * attached device is sent. A test attaches printers under a vendor and product pair, calls the
 * static functions of TMXIOManager, and compares the return value, the caller's buffer and the
 * recorded requests. The handle count at the end of the first two tests shows that failed calls
 * close what they open.
 */
#include "model/TMXIOManager.h"
#include "tests/support/FakeUSBBackend.h"

#include <gtest/gtest.h>

#include <array>

using namespace nexolt::testsupport;

namespace {

constexpr uint16_t kVendor = 0x0b7a;
constexpr uint16_t kProduct = 0x4012;
const FakeUSBPrinter::StatusBytes kReadyStatus {0x00, 0x10, 0x20, 0x30, 55, 66, 77, 88};
// The value 9 occurs nowhere in kReadyStatus, so a single byte written by a failing call shows.
const std::array<uint8_t, 8> kUntouched {9, 9, 9, 9, 9, 9, 9, 9};

TEST(TMXIOManagerTest, StatusReadSendsRequestTwoAndFillsTheBuffer)
{
    FakeUSBBackend backend;
    auto printer = backend.attach(kVendor, kProduct, "SER1");
    printer->setStatus(kReadyStatus);

    std::array<uint8_t, 8> buffer = kUntouched;
    // The product comes before the vendor here, while usbDeviceRequest takes the vendor first.
    EXPECT_EQ(TMXIOManager::getStatusForPID(kProduct, kVendor, buffer.data()), 8);
    EXPECT_TRUE(std::equal(buffer.begin(), buffer.end(), kReadyStatus.begin()));

    const auto requests = printer->controlRequests();
    ASSERT_EQ(requests.size(), 1u);
    // In the USB request type, 0xC1 means device to host, vendor-defined, addressed to an
    // interface.
    EXPECT_EQ(requests[0].requestType, 0xC1);
    EXPECT_EQ(requests[0].request, 2);
    EXPECT_EQ(requests[0].value, 0);
    EXPECT_EQ(requests[0].index, 0);
    EXPECT_EQ(requests[0].length, 8);
    EXPECT_EQ(backend.openHandles(), 0);
}

TEST(TMXIOManagerTest, MissingDeviceOrShortAnswerLeavesTheBufferUntouched)
{
    FakeUSBBackend backend;
    std::array<uint8_t, 8> buffer = kUntouched;
    EXPECT_EQ(TMXIOManager::usbDeviceRequest(kVendor, kProduct, 0xC1, 2, 0, 0, buffer.data(), 8, 5000), -1);
    EXPECT_EQ(TMXIOManager::getStatusForPID(kProduct, kVendor, buffer.data()), -1);
    // Vendor and product id swapped: no such device.
    auto printer = backend.attach(kVendor, kProduct, "SER1");
    EXPECT_EQ(TMXIOManager::getStatusForPID(kVendor, kProduct, buffer.data()), -1);

    // Four of the eight bytes count as a failure, and they must not reach the buffer.
    printer->answerControl(2, 0, {0x00, 0xAA, 0xAA, 0xAA});
    EXPECT_EQ(TMXIOManager::getStatusForPID(kProduct, kVendor, buffer.data()), -1);
    printer->failControl(2, 0);
    // A device that is found but fails the transfer gives 0, a missing one -1.
    EXPECT_EQ(TMXIOManager::usbDeviceRequest(kVendor, kProduct, 0xC1, 2, 0, 0, buffer.data(), 8, 5000), 0);
    EXPECT_EQ(buffer, kUntouched);
    EXPECT_EQ(backend.openHandles(), 0);
}

TEST(TMXIOManagerTest, RequestGoesToTheLastListedDeviceOfTheIdentifiers)
{
    FakeUSBBackend backend;
    auto first = backend.attach(kVendor, kProduct, "FIRST");
    backend.attach(kVendor, 0x9999, "OTHER");
    auto last = backend.attach(kVendor, kProduct, "LAST");
    std::array<uint8_t, 8> buffer {};
    EXPECT_EQ(TMXIOManager::getStatusForPID(kProduct, kVendor, buffer.data()), 8);
    EXPECT_TRUE(first->controlRequests().empty());
    EXPECT_EQ(last->controlRequests().size(), 1u);

    // Its serial number tells one printer of a model from the other.
    EXPECT_EQ(TMXIOManager::getStatusForPID(kProduct, kVendor, buffer.data(), "FIRST"), 8);
    EXPECT_EQ(first->controlRequests().size(), 1u);
    EXPECT_EQ(TMXIOManager::getStatusForPID(kProduct, kVendor, buffer.data(), "NONE"), -1);
    // Still one request: neither the call for FIRST nor the unmatched serial number fell back to
    // this printer.
    EXPECT_EQ(last->controlRequests().size(), 1u);

    // The last one gone, the first one answers.
    last->unplug();
    EXPECT_EQ(TMXIOManager::getStatusForPID(kProduct, kVendor, buffer.data()), 8);
    EXPECT_EQ(first->controlRequests().size(), 2u);
}

} // namespace
