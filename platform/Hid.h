// The USB HID calls the device link uses, in hidapi's shape, over a backend chosen once at start:
// hidapi's hidraw backend (the default) or the simulated device.
//
// On top of the backend the wrapper adds the program's own timed read and release: HidReadTimeout marks
// the device as being read for the whole call, and HidClose waits, in 1 ms sleeps, until no read is in
// progress before the backend closes the device. Results follow hidapi: -1 on failure; reads return the
// bytes read, 0 on time-out.
//
// Threads: any thread may call. The wrapper does not serialise writes or reads of one device (the
// caller does); HidClose may run while another thread is inside HidReadTimeout, but no call may start
// on a device once HidClose has been called for it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace platform {

// One open device of a backend; destroying it closes the device.
class HidConnection {
public:
    virtual ~HidConnection() = default;

    // Strings: 0 on success (the text is zero-terminated within capacity), -1 on failure.
    virtual int GetManufacturerString(wchar_t* text, std::size_t capacity) = 0;
    virtual int GetProductString(wchar_t* text, std::size_t capacity) = 0;
    virtual int GetSerialNumberString(wchar_t* text, std::size_t capacity) = 0;
    virtual int GetIndexedString(int index, wchar_t* text, std::size_t capacity) = 0;
    virtual int SetNonblocking(int nonblock) = 0;
    // data[0] is the report id. Bytes written, or -1.
    virtual int Write(const unsigned char* data, std::size_t length) = 0;
    // Waits up to milliseconds for one input report: its length, 0 on time-out, -1 on error. A report
    // that arrives after a time-out is returned by the next read.
    virtual int ReadTimeout(unsigned char* data, std::size_t length, int milliseconds) = 0;
    // The last error of this device, never null.
    virtual const wchar_t* Error() = 0;
};

class HidBackend {
public:
    virtual ~HidBackend() = default;
    // 0 on success.
    virtual int Init() = 0;
    // The first device with these ids, or null.
    virtual std::unique_ptr<HidConnection> Open(std::uint16_t vendorId, std::uint16_t productId) = 0;
};

// Chooses the backend for later HidInit and HidOpen calls; null goes back to hidapi. The backend must
// outlive every device opened through it. Devices already open keep their backend.
void SetHidBackend(HidBackend* backend);

// An open device as the wrapper hands it out.
struct HidDevice;

int HidInit();
// Opens the first device with the ids (no serial number); null when none opens.
HidDevice* HidOpen(std::uint16_t vendorId, std::uint16_t productId);
int HidGetManufacturerString(HidDevice* device, wchar_t* text, std::size_t capacity);
int HidGetProductString(HidDevice* device, wchar_t* text, std::size_t capacity);
int HidGetSerialNumberString(HidDevice* device, wchar_t* text, std::size_t capacity);
int HidGetIndexedString(HidDevice* device, int index, wchar_t* text, std::size_t capacity);
int HidSetNonblocking(HidDevice* device, int nonblock);
int HidWrite(HidDevice* device, const unsigned char* data, std::size_t length);
// Marks the device as being read from entry to every return.
int HidReadTimeout(HidDevice* device, unsigned char* data, std::size_t length, int milliseconds);
const wchar_t* HidError(HidDevice* device);
// A small number that names the device in log lines: 1 for the first device opened, and so on.
int HidDeviceNumber(const HidDevice* device);
// Waits until no read is in progress, then closes the device and frees it. Null is ignored.
void HidClose(HidDevice* device);

}  // namespace platform
