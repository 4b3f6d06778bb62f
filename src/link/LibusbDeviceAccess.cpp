/*
 * Opens a USB device through its node under a device root and hands the open descriptor to libusb,
 * so vendor control transfers work without libusb scanning the bus. Errno values and libusb codes
 * are both mapped to UsbFault values. One libusb context is shared by all opens. Each open returns
 * a LibusbDevice that owns both the descriptor and the libusb handle and closes them together. A
 * device is returned only if its descriptor carries the FTDI vendor id.
 */
#include "UsbDeviceAccess.h"

#include <libusb.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr quint16 kFtdiVendorId = 0x0403;
// Vendor request to the device: 0x40 out, 0xC0 in.
constexpr uint8_t kVendorOut = 0x40;
constexpr uint8_t kVendorIn = 0xC0;
constexpr unsigned kControlTimeoutMs = 1000;

using Status = UsbDeviceAccess::Status;

Status libusbStatus(int code, UsbFault fault)
{
    // A non-negative code, whether success or a byte count, gives an empty, ok status. A vanished
    // device or refused access overrides the caller's fault, so callers can tell an unplugged
    // adapter or a permission problem from other failures.
    if (code >= 0)
        return {};
    if (code == LIBUSB_ERROR_NO_DEVICE)
        fault = UsbFault::DeviceGone;
    else if (code == LIBUSB_ERROR_ACCESS)
        fault = UsbFault::PermissionDenied;
    return {fault, QString::fromLatin1(libusb_strerror(code))};
}

// One context for the whole program, made on first use. Devices are only ever wrapped from
// their node, so libusb need not scan the bus or watch it.
libusb_context* sharedContext(Status& status)
{
    struct Context {
        libusb_context* context = nullptr;
        int error = 0;
        Context()
        {
            // Set on the default options before libusb_init, so the new context is made without
            // device discovery.
            libusb_set_option(nullptr, LIBUSB_OPTION_NO_DEVICE_DISCOVERY);
            error = libusb_init(&context);
        }
        ~Context()
        {
            if (context)
                libusb_exit(context);
        }
    };
    // A function-local static is built once, on the first call. Its init error is kept, so every
    // later call reports the same failure instead of trying again.
    static Context shared;
    if (shared.error != 0)
        status = libusbStatus(shared.error, UsbFault::OpenFailed);
    return shared.error == 0 ? shared.context : nullptr;
}

class LibusbDevice : public UsbDeviceAccess::Device {
public:
    LibusbDevice(int fd, libusb_device_handle* handle)
        : m_fd(fd)
        , m_handle(handle)
    {
    }
    ~LibusbDevice() override
    {
        // The libusb handle is closed before the descriptor, because libusb keeps using the
        // descriptor it wrapped until then.
        libusb_close(m_handle);
        ::close(m_fd);
    }
    LibusbDevice(const LibusbDevice&) = delete;
    LibusbDevice& operator=(const LibusbDevice&) = delete;

    Status controlOut(quint8 request, quint16 value, quint16 index) override
    {
        return libusbStatus(libusb_control_transfer(m_handle, kVendorOut, request, value, index,
                                                    nullptr, 0, kControlTimeoutMs),
                            UsbFault::TransferFailed);
    }

    Status controlIn(quint8 request, quint16 value, quint16 index, quint8& byte) override
    {
        unsigned char data = 0;
        const int length = libusb_control_transfer(m_handle, kVendorIn, request, value, index,
                                                   &data, 1, kControlTimeoutMs);
        // A reply of zero bytes is a failure and leaves `byte` untouched. A negative length writes
        // 0 to `byte`, and the returned status carries the libusb error.
        if (length == 0)
            return {UsbFault::TransferFailed, QStringLiteral("no data")};
        byte = data;
        return libusbStatus(length, UsbFault::TransferFailed);
    }

private:
    int m_fd;
    libusb_device_handle* m_handle;
};

class LibusbDeviceAccess : public UsbDeviceAccess {
public:
    explicit LibusbDeviceAccess(const QString& devRoot)
        : m_devRoot(devRoot)
    {
    }

    std::unique_ptr<Device> open(const UsbIdentity& device, Status& status) override
    {
        status = {};
        // The node is the root, then /bus/usb/, then the identity's text. A root of /dev therefore
        // names the system's usual device nodes.
        const QByteArray node =
            (m_devRoot + QStringLiteral("/bus/usb/") + device.text()).toLocal8Bit();
        const int fd = ::open(node.constData(), O_RDWR | O_CLOEXEC);
        if (fd < 0) {
            const int error = errno;
            // Permission errors and vanished-device errors get their own faults; any other errno
            // is a plain open failure.
            const UsbFault fault = error == EACCES || error == EPERM ? UsbFault::PermissionDenied
                : error == ENOENT || error == ENODEV || error == ENXIO ? UsbFault::DeviceGone
                                                                        : UsbFault::OpenFailed;
            status = {fault, QString::fromLocal8Bit(std::strerror(error))};
            return nullptr;
        }
        libusb_context* context = sharedContext(status);
        libusb_device_handle* handle = nullptr;
        if (context)
            status = libusbStatus(libusb_wrap_sys_device(context, fd, &handle),
                                  UsbFault::OpenFailed);
        if (!context || !status.ok()) {
            ::close(fd);
            return nullptr;
        }
        // The device is wrapped before the vendor check, so the early return below closes both the
        // handle and the descriptor through the destructor.
        auto opened = std::make_unique<LibusbDevice>(fd, handle);
        libusb_device_descriptor descriptor{};
        // After the adapter is unplugged, another device can appear at the same bus address.
        // Checking the vendor id keeps such a device from being taken for the adapter.
        if (libusb_get_device_descriptor(libusb_get_device(handle), &descriptor) != 0
            || descriptor.idVendor != kFtdiVendorId) {
            status = {UsbFault::DeviceGone, QStringLiteral("another device has that address")};
            return nullptr;
        }
        return opened;
    }

private:
    QString m_devRoot;
};

} // namespace

std::unique_ptr<UsbDeviceAccess> MakeLibusbDeviceAccess(const QString& devRoot)
{
    return std::make_unique<LibusbDeviceAccess>(devRoot);
}
