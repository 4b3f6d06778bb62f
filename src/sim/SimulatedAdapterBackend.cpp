#include "SimulatedAdapterBackend.h"

#include "SimLogger.h"

SimulatedAdapterBackend::~SimulatedAdapterBackend()
{
    for (const Device& device : m_devices) {
        if (device.logger)
            ports().Unregister(device.portNumber);
    }
}

int SimulatedAdapterBackend::addDevice(const QString& serialNumber, const QString& description,
                                       qint32 portNumber, SimLogger* logger)
{
    if (logger) {
        if (!logger->isRunning())
            logger->start();
        ports().Register(portNumber, logger->portPath());
    }
    m_devices.push_back({serialNumber, description, portNumber, logger, {1, m_nextAddress++}});
    return static_cast<int>(m_devices.size()) - 1;
}

void SimulatedAdapterBackend::removeDevice(int index)
{
    if (!valid(index))
        return;
    const Device device = m_devices[static_cast<std::size_t>(index)];
    m_devices.erase(m_devices.begin() + index);
    if (device.logger) {
        device.logger->unplug();
        ports().Unregister(device.portNumber);
    }
}

void SimulatedAdapterBackend::clear()
{
    while (!m_devices.empty())
        removeDevice(static_cast<int>(m_devices.size()) - 1);
}

SimLogger* SimulatedAdapterBackend::logger(int index) const
{
    return valid(index) ? m_devices[static_cast<std::size_t>(index)].logger.data() : nullptr;
}

int SimulatedAdapterBackend::deviceCount()
{
    return static_cast<int>(m_devices.size());
}

QString SimulatedAdapterBackend::serialNumber(int index)
{
    return valid(index) ? m_devices[static_cast<std::size_t>(index)].serialNumber : QString();
}

QString SimulatedAdapterBackend::description(int index)
{
    return valid(index) ? m_devices[static_cast<std::size_t>(index)].description : QString();
}

qint32 SimulatedAdapterBackend::comPortNumber(int index)
{
    return valid(index) ? m_devices[static_cast<std::size_t>(index)].portNumber : 0;
}

UsbIdentity SimulatedAdapterBackend::usbIdentity(int index)
{
    return valid(index) ? m_devices[static_cast<std::size_t>(index)].usb : UsbIdentity{};
}

UsbResult SimulatedAdapterBackend::setCbusBits(const UsbIdentity& device, quint8 mask)
{
    const Device* found = find(device);
    if (!found)
        return UsbResult::Failed(device.isValid() ? UsbFault::DeviceGone : UsbFault::NoUsbDevice,
                                 device);
    if (found->logger)
        found->logger->setCbusBits(mask);
    return UsbResult::Done(device);
}

UsbResult SimulatedAdapterBackend::probeUsbAccess(const UsbIdentity& device)
{
    if (!find(device))
        return UsbResult::Failed(device.isValid() ? UsbFault::DeviceGone : UsbFault::NoUsbDevice,
                                 device);
    return UsbResult::Done(device);
}

const SimulatedAdapterBackend::Device* SimulatedAdapterBackend::find(const UsbIdentity& device) const
{
    if (!device.isValid())
        return nullptr;
    for (const Device& d : m_devices) {
        if (d.usb == device)
            return &d;
    }
    return nullptr;
}

bool SimulatedAdapterBackend::valid(int index) const
{
    return index >= 0 && index < static_cast<int>(m_devices.size());
}
