/*
 * Runs SLibusbBackend against an empty and an absent device folder, the machine's own bus, and a
 * printer emulated through umockdev. The emulator plays the part of usbfs: a submitted request is
 * carried out at once on a worker thread, queued as finished, and handed back when libusb reaps
 * it. Bulk data written to it is recorded and also produces reply bytes, which later bulk reads
 * drain. The worker starts in the emulator's constructor and is joined in its destructor, so the
 * emulator has to outlive the backend and the handles that talk to it.
 */
#include "KorvaneFramework/Cmn/SUSBConstants.h"
#include "KorvaneFramework/Linux/SLibusbBackend.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>
#include <umockdev.h>

#include <linux/usbdevice_fs.h>
#include <sys/ioctl.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

using namespace KorvaneFramework::Common::USB;

namespace {

TEST(LibusbBackendTest, ListingWithoutDevicesIsEmpty)
{
    // A folder without entries and a path that does not exist must both give an empty list rather
    // than an error.
    nexolt::testsupport::TempFolder folder;
    SLibusbBackend empty(folder.path());
    EXPECT_TRUE(empty.listDevices().empty());
    SLibusbBackend missing(folder.path() / "absent");
    EXPECT_TRUE(missing.listDevices().empty());
    // The machine's own bus lists whatever it has, without error.
    for (const auto& device : SLibusbBackend().listDevices())
        EXPECT_FALSE(device.path.empty());
}

// A printer emulated by umockdev: its sysfs entry and device node, and a handler that answers the usbfs
// requests libusb makes. The test runs under umockdev-wrapper; without it the test is skipped.
class EmulatedPrinter
{
public:
    EmulatedPrinter()
    {
        m_testbed = umockdev_testbed_new();
        GError* error = nullptr;
        const char* device
            = "P: /devices/pci0000:00/usb1/1-1\n"
              "N: bus/usb/001/002\n"
              "E: SUBSYSTEM=usb\nE: DEVTYPE=usb_device\nE: DEVNAME=/dev/bus/usb/001/002\n"
              "E: BUSNUM=001\nE: DEVNUM=002\nE: PRODUCT=b7a/4012/100\n"
              "A: busnum=1\nA: devnum=2\nA: idVendor=0b7a\nA: idProduct=4012\nA: serial=UMOCK-1\n"
              "A: manufacturer=Korvane\nA: product=ZB-100\nA: bNumConfigurations=1\nA: "
              "bConfigurationValue=1\n"
              "A: speed=480\n"
              "H: descriptors=12010002000000407A0B124000010102030109022000010100C0010904000002"
              "070102000705010200020007058202000200\n";
        const char* interface = "P: /devices/pci0000:00/usb1/1-1/1-1:1.0\n"
                                "E: SUBSYSTEM=usb\nE: DEVTYPE=usb_interface\n"
                                "A: bInterfaceNumber=00\nA: bAlternateSetting= 0\nA: bInterfaceClass=07\n"
                                "A: ep_01/bEndpointAddress=01\nA: ep_01/bmAttributes=02\nA: "
                                "ep_01/wMaxPacketSize=0200\n"
                                "A: ep_82/bEndpointAddress=82\nA: ep_82/bmAttributes=02\nA: "
                                "ep_82/wMaxPacketSize=0200\n";
        // GLib wants the error pointer to be null on entry. The && keeps that rule: when the first
        // add fails, the second is not tried.
        m_ok = umockdev_testbed_add_from_string(m_testbed, device, &error)
            && umockdev_testbed_add_from_string(m_testbed, interface, &error);
        // Leaving here means no context, no handler and no thread; the destructor checks for each
        // of them.
        if (!m_ok) {
            g_clear_error(&error);
            return;
        }
        // The private context is the thread's default only while the handler is created and
        // attached. It must be popped on the thread that pushed it; afterwards only m_thread
        // iterates it.
        m_context = g_main_context_new();
        g_main_context_push_thread_default(m_context);
        m_handler = UMOCKDEV_IOCTL_BASE(g_object_new(UMOCKDEV_TYPE_IOCTL_BASE, nullptr));
        g_signal_connect(m_handler, "handle-ioctl", G_CALLBACK(&EmulatedPrinter::onIoctl), this);
        m_ok = umockdev_testbed_attach_ioctl(m_testbed, "/dev/bus/usb/001/002", m_handler, &error);
        g_main_context_pop_thread_default(m_context);
        g_clear_error(&error);
        // Started in the constructor body, when the members are already initialised. It also runs
        // when attaching failed; then only ok() tells. TRUE lets an iteration block, so m_stop is
        // looked at only between iterations.
        m_thread = std::thread([this] {
            while (!m_stop)
                g_main_context_iteration(m_context, TRUE);
        });
    }

    ~EmulatedPrinter()
    {
        if (m_thread.joinable()) {
            // The flag is set before the wakeup, so that the woken loop finds it and ends. The
            // join precedes the releases below because the worker uses the queue, the handler and
            // the context.
            m_stop = true;
            g_main_context_wakeup(m_context);
            m_thread.join();
        }
        // Requests that were submitted but not reaped still hold the reference submit() left in
        // the queue.
        for (UMockdevIoctlData* urb : m_done)
            umockdev_ioctl_data_unref(urb);
        if (m_handler)
            g_object_unref(m_handler);
        if (m_context)
            g_main_context_unref(m_context);
        g_object_unref(m_testbed);
    }

    bool ok() const { return m_ok; }
    std::vector<uint8_t> bulkReceived()
    {
        // Returns a copy made under the lock, since the worker may be appending at the same time.
        std::lock_guard lock(m_mutex);
        return m_bulkReceived;
    }

private:
    static gboolean onIoctl(UMockdevIoctlBase*, UMockdevIoctlClient* client, gpointer self)
    {
        // GObject calls a plain function, so the object travels as the user data given to
        // g_signal_connect.
        return static_cast<EmulatedPrinter*>(self)->handle(client);
    }

    gboolean handle(UMockdevIoctlClient* client)
    {
        // Each path completes the client exactly once, here or in submit(), and returns TRUE to
        // say that the request was handled.
        UMockdevIoctlData* arg = umockdev_ioctl_client_get_arg(client);
        GError* error = nullptr;
        switch (umockdev_ioctl_client_get_request(client)) {
        case USBDEVFS_GET_CAPABILITIES: {
            // The argument holds the caller's pointer; resolving offset 0 gives access to the four
            // bytes behind it. Zeroing them reports no optional usbfs capability.
            UMockdevIoctlData* caps = umockdev_ioctl_data_resolve(arg, 0, sizeof(uint32_t), &error);
            std::memset(caps->data, 0, sizeof(uint32_t));
            umockdev_ioctl_data_unref(caps);
            umockdev_ioctl_client_complete(client, 0, 0);
            return TRUE;
        }
        // Claims succeed without being recorded, so transfers are answered whether or not their
        // interface was claimed.
        case USBDEVFS_CLAIMINTERFACE:
        case USBDEVFS_RELEASEINTERFACE:
        case USBDEVFS_DISCONNECT_CLAIM:
            umockdev_ioctl_client_complete(client, 0, 0);
            return TRUE;
        case USBDEVFS_SUBMITURB:
            // submit() locks m_mutex itself; it must not be held here, as std::mutex is not
            // recursive.
            submit(client, arg);
            return TRUE;
        case USBDEVFS_REAPURB:
        case USBDEVFS_REAPURBNDELAY: {
            // Both forms of reaping behave alike: neither waits, and an empty queue gives EAGAIN.
            // Requests come back in the order they were submitted.
            std::lock_guard lock(m_mutex);
            if (m_done.empty()) {
                umockdev_ioctl_client_complete(client, -1, EAGAIN);
                return TRUE;
            }
            UMockdevIoctlData* urb = m_done.front();
            m_done.pop_front();
            // The argument points at the caller's pointer variable, which receives the reaped request.
            UMockdevIoctlData* target = umockdev_ioctl_data_resolve(arg, 0, sizeof(void*), &error);
            umockdev_ioctl_data_set_ptr(target, 0, urb);
            umockdev_ioctl_data_unref(target);
            // Drops the queue's reference, after the request has been written to the caller's
            // variable.
            umockdev_ioctl_data_unref(urb);
            umockdev_ioctl_client_complete(client, 0, 0);
            return TRUE;
        }
        case USBDEVFS_GETDRIVER:
            // ENODATA is how usbfs says that no kernel driver is bound to the interface.
            umockdev_ioctl_client_complete(client, -1, ENODATA);
            return TRUE;
        default:
            umockdev_ioctl_client_complete(client, -1, ENOTTY);
            return TRUE;
        }
    }

    void submit(UMockdevIoctlClient* client, UMockdevIoctlData* arg)
    {
        GError* error = nullptr;
        // The request structure is resolved first because its buffer_length tells how much to
        // resolve behind its buffer pointer.
        UMockdevIoctlData* urbData = umockdev_ioctl_data_resolve(arg, 0, sizeof(usbdevfs_urb), &error);
        auto* urb = reinterpret_cast<usbdevfs_urb*>(urbData->data);
        UMockdevIoctlData* buffer = umockdev_ioctl_data_resolve(
            urbData, offsetof(usbdevfs_urb, buffer), size_t(urb->buffer_length), &error);
        uint8_t* bytes = buffer->data;
        urb->status = 0;
        urb->actual_length = 0;
        std::lock_guard lock(m_mutex);
        // A control buffer starts with the 8-byte setup packet, so reading 8 bytes needs a buffer
        // of 16. actual_length counts the data alone. Other requests end with -EPIPE in the
        // finished request, while the submission itself still succeeds.
        if (urb->type == USBDEVFS_URB_TYPE_CONTROL) {
            // The status request: 8 bytes after the setup packet.
            const bool status = bytes[0] == 0xC1 && bytes[1] == 2 && urb->buffer_length >= 16;
            if (status) {
                const uint8_t answer[8] = {0x00, 0x10, 0x20, 0x30, 40, 50, 60, 70};
                std::memcpy(bytes + 8, answer, sizeof answer);
                urb->actual_length = 8;
            } else {
                urb->status = -EPIPE;
            }
        } else if (urb->endpoint & 0x80) {
            // Bit 0x80 marks a read. It takes what is there, up to the buffer: 10 queued bytes and
            // a 16-byte buffer give 10. With nothing queued it finishes with 0 bytes instead of
            // waiting.
            const size_t count = std::min<size_t>(m_replies.size(), size_t(urb->buffer_length));
            std::copy_n(m_replies.begin(), count, bytes);
            m_replies.erase(m_replies.begin(), m_replies.begin() + long(count));
            urb->actual_length = int(count);
        } else {
            m_bulkReceived.insert(m_bulkReceived.end(), bytes, bytes + urb->buffer_length);
            urb->actual_length = urb->buffer_length;
            // Any frame is answered with the capability document's length frame.
            const uint8_t reply[10] = {0x1B, 0x24, 0xF4, 0x00, 0, 0, 0, 0, 0x01, 0x00};
            // Replies form one byte stream: two writes without a read between them would leave 20
            // bytes back to back.
            m_replies.insert(m_replies.end(), reply, reply + sizeof reply);
        }
        umockdev_ioctl_data_unref(buffer);
        // The queue takes over the reference to urbData, hence no unref here. Queueing before
        // completing lets a caller that reaps right after its submission find the request.
        m_done.push_back(urbData);
        umockdev_ioctl_client_complete(client, 0, 0);
    }

    UMockdevTestbed* m_testbed = nullptr;
    GMainContext* m_context = nullptr;
    UMockdevIoctlBase* m_handler = nullptr;
    std::thread m_thread;
    std::atomic<bool> m_stop {false};
    bool m_ok = false;
    // Guards m_done, m_replies and m_bulkReceived.
    std::mutex m_mutex;
    std::deque<UMockdevIoctlData*> m_done;
    std::deque<uint8_t> m_replies;
    std::vector<uint8_t> m_bulkReceived;
};

TEST(LibusbBackendTest, ScriptedPrinterThroughLibusb)
{
    const char* preload = std::getenv("LD_PRELOAD");
    // Without the preloaded library, libusb would look at the real bus instead of the testbed.
    if (!preload || !std::strstr(preload, "umockdev-preload"))
        GTEST_SKIP() << "needs umockdev-wrapper";
    // Declared before the backend and the handle, so it is destroyed after them and can still
    // answer while they close.
    EmulatedPrinter emulated;
    ASSERT_TRUE(emulated.ok());

    SLibusbBackend backend;
    const auto devices = backend.listDevices();
    ASSERT_EQ(devices.size(), 1u);
    const SUSBDeviceEntry& printer = devices[0];
    EXPECT_EQ(printer.vendorId, 0x0b7a);
    EXPECT_EQ(printer.productId, 0x4012);
    EXPECT_EQ(printer.serialNumber.value_or(""), "UMOCK-1");
    EXPECT_EQ(printer.locationId, 0x01100000u);
    ASSERT_EQ(printer.interfaces.size(), 1u);
    EXPECT_EQ(printer.interfaces[0].interfaceClass, kUSBPrintingClass);
    ASSERT_EQ(printer.interfaces[0].endpoints.size(), 2u);
    EXPECT_EQ(printer.interfaces[0].endpoints[0].address, 0x01);
    // The testbed's 0200 is hexadecimal text, hence 512.
    EXPECT_EQ(printer.interfaces[0].endpoints[1].maxPacketSize, 512);
    EXPECT_FALSE(backend.systemDeviceId(printer, 0));

    int result = kIOReturnError;
    auto handle = backend.open(printer, result);
    ASSERT_TRUE(handle) << std::hex << result;
    uint8_t status[8] = {};
    uint32_t done = 0;
    ASSERT_EQ(handle->controlTransfer(0xC1, 2, 0, 0, status, 8, 5000, done), kIOReturnSuccess);
    EXPECT_EQ(done, 8u);
    // The last answer byte shows that the data was taken from behind the setup packet and in full
    // length.
    EXPECT_EQ(status[7], 70);
    EXPECT_EQ(handle->controlTransfer(0xC1, 99, 0, 0, status, 8, 5000, done), kIOUSBPipeStalled);

    ASSERT_EQ(handle->claimInterface(0), kIOReturnSuccess);
    const uint8_t frame[10] = {0x1B, 0x24, 0xF4, 0x00};
    uint8_t reply[16] = {};
    ASSERT_EQ(
        handle->asyncBulkTransfer(0x01, const_cast<uint8_t*>(frame), 10, 5000, done), kIOReturnSuccess);
    EXPECT_EQ(done, 10u);
    // A read shorter than the buffer is a success; done tells that only 10 of the 16 bytes were
    // filled.
    ASSERT_EQ(handle->asyncBulkTransfer(0x82, reply, sizeof reply, 5000, done), kIOReturnSuccess);
    EXPECT_EQ(done, 10u);
    EXPECT_EQ(reply[8], 0x01);
    ASSERT_EQ(handle->bulkTransfer(0x01, const_cast<uint8_t*>(frame), 10, 5000, done), kIOReturnSuccess);
    ASSERT_EQ(handle->bulkTransfer(0x82, reply, sizeof reply, 5000, done), kIOReturnSuccess);
    EXPECT_EQ(done, 10u);
    EXPECT_EQ(handle->releaseInterface(0), kIOReturnSuccess);
    // Two frames of 10 bytes, one through each kind of bulk call.
    EXPECT_EQ(emulated.bulkReceived().size(), 20u);
}

} // namespace
