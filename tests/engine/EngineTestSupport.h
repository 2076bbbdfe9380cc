// Helpers shared by the engine tests: the model a test runs on, and the diagnostic log read back.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "devicelink/Log.h"
#include "engine/MessageBoxSeam.h"
#include "engine/ModelCapabilities.h"
#include "engine/OutputTypes.h"
#include "platform/TextCodec.h"
#include "tests/support/TempDir.h"

namespace engine_test {

// Sets the model's capabilities and the output-name map for one scope, as the controller does.
class ModelScope {
public:
    explicit ModelScope(int modelId) {
        SetModelCapabilities(modelId);
        InitOutputNameMap();
    }
    ~ModelScope() {
        ClearOutputNameMap();
        SetModelCapabilities(0x24);
    }
    ModelScope(const ModelScope&) = delete;
    ModelScope& operator=(const ModelScope&) = delete;
};

// Changes capabilities for one scope (a flag that no model sets, for example) and puts the record that
// was in force back afterwards.
class CapabilitiesOverride {
public:
    explicit CapabilitiesOverride(const std::function<void(ModelCapabilities&)>& change)
        : saved_(ModelCapabilities::Current()) {
        ModelCapabilities::Update(change);
    }
    ~CapabilitiesOverride() {
        ModelCapabilities::Update([this](ModelCapabilities& c) { c = saved_; });
    }
    CapabilitiesOverride(const CapabilitiesOverride&) = delete;
    CapabilitiesOverride& operator=(const CapabilitiesOverride&) = delete;

private:
    const ModelCapabilities saved_;
};

// Switches the diagnostic log on into a temporary file and reads back what was written.
class LogCapture {
public:
    LogCapture() : path_(dir_.file("save.log")) { InitConsoleWindow(platform::Utf8ToWide(path_).c_str()); }
    ~LogCapture() { CloseLogFile(); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // Everything logged so far; the log stays off afterwards.
    std::wstring Text() {
        CloseLogFile();
        const std::string bytes = testing_support::ReadBytes(path_);
        std::u16string units;
        for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
            units += static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                           (static_cast<unsigned char>(bytes[i + 1]) << 8));
        }
        return platform::Utf16ToWide(units);
    }

private:
    testing_support::TempDir dir_;
    std::string path_;
};

// Records every message box the engine shows and answers it with confirm.
class MessageBoxRecorder {
public:
    MessageBoxRecorder() {
        engine::SetMessageBoxFunction([this](const engine::MessageBoxRequest& request) {
            requests.push_back(request);
            if (onShow) onShow(request);
            return 1;
        });
    }
    ~MessageBoxRecorder() { engine::SetMessageBoxFunction({}); }
    MessageBoxRecorder(const MessageBoxRecorder&) = delete;
    MessageBoxRecorder& operator=(const MessageBoxRecorder&) = delete;

    // The text keys shown, in order.
    std::vector<std::wstring> Texts() const {
        std::vector<std::wstring> texts;
        for (const auto& request : requests) texts.push_back(request.text);
        return texts;
    }

    std::vector<engine::MessageBoxRequest> requests;
    std::function<void(const engine::MessageBoxRequest&)> onShow;  // runs while the box is up
};

}  // namespace engine_test
