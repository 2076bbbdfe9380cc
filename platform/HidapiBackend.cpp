/*
 * Adapts hidapi's C functions to the HidConnection and HidBackend interfaces, passing results
 * through unchanged except for missing error text. A successful Open wraps the hid_device in a
 * HidapiConnection, which owns it and closes it on destruction.
 */
#include "platform/HidapiBackend.h"

#include <hidapi.h>

namespace platform {
namespace {

// Replaces a null from hidapi, because Error() promises its callers a string.
const wchar_t* ErrorText(const wchar_t* text) { return text ? text : L"unknown error"; }

class HidapiConnection final : public HidConnection {
public:
    explicit HidapiConnection(hid_device* device) : device_(device) {}
    ~HidapiConnection() override { hid_close(device_); }
    // A copy would hold the same handle, and the second destructor would close it again.
    HidapiConnection(const HidapiConnection&) = delete;
    HidapiConnection& operator=(const HidapiConnection&) = delete;

    // hidapi also counts string limits in wide characters, so capacity needs no conversion.
    int GetManufacturerString(wchar_t* text, std::size_t capacity) override {
        return hid_get_manufacturer_string(device_, text, capacity);
    }
    int GetProductString(wchar_t* text, std::size_t capacity) override {
        return hid_get_product_string(device_, text, capacity);
    }
    int GetSerialNumberString(wchar_t* text, std::size_t capacity) override {
        return hid_get_serial_number_string(device_, text, capacity);
    }
    int GetIndexedString(int index, wchar_t* text, std::size_t capacity) override {
        return hid_get_indexed_string(device_, index, text, capacity);
    }
    int SetNonblocking(int nonblock) override { return hid_set_nonblocking(device_, nonblock); }
    int Write(const unsigned char* data, std::size_t length) override { return hid_write(device_, data, length); }
    int ReadTimeout(unsigned char* data, std::size_t length, int milliseconds) override {
        return hid_read_timeout(device_, data, length, milliseconds);
    }
    const wchar_t* Error() override { return ErrorText(hid_error(device_)); }

private:
    hid_device* device_;
};

class HidapiBackend final : public HidBackend {
public:
    int Init() override { return hid_init(); }
    std::unique_ptr<HidConnection> Open(std::uint16_t vendorId, std::uint16_t productId) override {
        hid_device* device = hid_open(vendorId, productId, nullptr);
        // Stopping here means that a HidapiConnection never holds a null handle, so its methods
        // need no check.
        if (!device) return nullptr;
        return std::make_unique<HidapiConnection>(device);
    }
};

}  // namespace

// The backend is built on the first call, once even if several threads make it together, and the
// reference stays valid until static destruction.
HidBackend& DefaultHidapiBackend() {
    static HidapiBackend backend;  // hidapi keeps process-wide state of its own
    return backend;
}

}  // namespace platform
