/*
 * Hands out HidDevice handles over the chosen backend and keeps HidClose from freeing one that a
 * timed read is still using. HidOpen moves the backend's connection into the handle, and later
 * calls go through that connection, so changing the backend does not affect them. HidReadTimeout
 * and HidClose coordinate through two atomics in the handle, a read count and a closing flag. The
 * other device calls do not touch these, so a close does not wait for them.
 */
#include "platform/Hid.h"

#include <atomic>

#include "platform/HidapiBackend.h"
#include "platform/Time.h"

namespace platform {

struct HidDevice {
    std::unique_ptr<HidConnection> connection;
    int number = 0;
    std::atomic<int> readsInProgress{0};
    std::atomic<bool> closing{false};
};

namespace {

std::atomic<HidBackend*> g_backend{nullptr};
std::atomic<int> g_devicesOpened{0};

HidBackend& Backend() {
    if (HidBackend* chosen = g_backend.load()) return *chosen;
    return DefaultHidapiBackend();
}

// Marks a read in progress for its lifetime; a read that starts after the close began fails instead.
class ReadMark {
public:
    explicit ReadMark(HidDevice& device) : device_(device) {
        // The count rises before the flag is read, while HidClose sets the flag before it reads
        // the count. With sequentially consistent atomics at least one side sees the other: the
        // read is refused or the close waits for it. Swapping either pair would let a read use a
        // freed device.
        device_.readsInProgress.fetch_add(1);
        admitted_ = !device_.closing.load();
    }
    // Runs for a refused read too, since the constructor counted it; otherwise HidClose would wait
    // forever.
    ~ReadMark() { device_.readsInProgress.fetch_sub(1); }
    ReadMark(const ReadMark&) = delete;
    ReadMark& operator=(const ReadMark&) = delete;

    bool admitted() const { return admitted_; }

private:
    HidDevice& device_;
    bool admitted_ = false;
};

}  // namespace

void SetHidBackend(HidBackend* backend) { g_backend.store(backend); }

int HidInit() { return Backend().Init(); }

HidDevice* HidOpen(std::uint16_t vendorId, std::uint16_t productId) {
    std::unique_ptr<HidConnection> connection = Backend().Open(vendorId, productId);
    if (!connection) return nullptr;
    auto* device = new HidDevice;
    device->connection = std::move(connection);
    // fetch_add returns the old value, so the first device gets 1. A failed open uses up no
    // number, and 0 is left for a null device.
    device->number = g_devicesOpened.fetch_add(1) + 1;
    return device;
}

int HidGetManufacturerString(HidDevice* device, wchar_t* text, std::size_t capacity) {
    return device ? device->connection->GetManufacturerString(text, capacity) : -1;
}

int HidGetProductString(HidDevice* device, wchar_t* text, std::size_t capacity) {
    return device ? device->connection->GetProductString(text, capacity) : -1;
}

int HidGetSerialNumberString(HidDevice* device, wchar_t* text, std::size_t capacity) {
    return device ? device->connection->GetSerialNumberString(text, capacity) : -1;
}

int HidGetIndexedString(HidDevice* device, int index, wchar_t* text, std::size_t capacity) {
    return device ? device->connection->GetIndexedString(index, text, capacity) : -1;
}

int HidSetNonblocking(HidDevice* device, int nonblock) {
    return device ? device->connection->SetNonblocking(nonblock) : -1;
}

int HidWrite(HidDevice* device, const unsigned char* data, std::size_t length) {
    return device ? device->connection->Write(data, length) : -1;
}

int HidReadTimeout(HidDevice* device, unsigned char* data, std::size_t length, int milliseconds) {
    if (!device) return -1;
    // This must be a named local: a temporary would drop the mark before the read begins.
    const ReadMark mark(*device);
    if (!mark.admitted()) return -1;
    return device->connection->ReadTimeout(data, length, milliseconds);
}

const wchar_t* HidError(HidDevice* device) { return device ? device->connection->Error() : L"no device"; }

int HidDeviceNumber(const HidDevice* device) { return device ? device->number : 0; }

void HidClose(HidDevice* device) {
    if (!device) return;
    // Set before waiting, so that new reads are turned away and the count can fall to zero even if
    // another thread reads in a loop.
    device->closing.store(true);
    while (device->readsInProgress.load() != 0) SleepMs(1);
    delete device;
}

}  // namespace platform
