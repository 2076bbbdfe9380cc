// The image readers: layout, checksum, type and model rules, size limits, and what each sets before it
// refuses.
#include <functional>

#include "tests/devicelink/LinkTestSupport.h"
#include "tests/devicelink/TestImage.h"

namespace link_test {
namespace {

// Writes generated image files to a temporary folder and checks how the link's readers judge them:
// result 0 accepts, 2 refuses the content and 3 reports that no device is open. The fixture starts
// with an open device whose model is 0x24, which the images from Valid match, so a case fails only
// for the one thing it changes. Several tests also follow upgradeState and upgradeTarget, which
// outlive a call, so these tests reset them or rely on the order of calls.
class FirmwareFiles : public LinkTest {
protected:
    void SetUp() override {
        LinkTest::SetUp();
        // Must follow the base SetUp, which provides the link. The first argument is the model
        // that an image is compared with.
        link->SetDeviceInfo(0x24, 8, 6, 0);
    }
    std::wstring Write(const std::string& name, const std::vector<std::uint8_t>& bytes) {
        return WritePath(dir, name, bytes);
    }
    testing_support::TempDir dir;
};

// Header and tail take 14 bytes together, so the default image is 40 + 14 = 54 bytes long. Each
// call returns a fresh image that a case may alter before turning it into bytes.
TestImage Valid(std::size_t payload = 40) {
    TestImage image;
    image.payload = PatternPayload(payload);
    return image;
}

// One file judged by both single-image readers. They differ on the type: 2 and 7 are refused by
// the MCU reader and accepted by the flash reader.
struct ImageCase {
    const char* name;
    std::function<std::vector<std::uint8_t>()> bytes;
    int mcuResult;    // ParseMcuUpgFile
    int flashResult;  // FlashUpgParsingFile
};

TEST_F(FirmwareFiles, SingleImagesAreCheckedByLayoutChecksumTypeAndModel) {
    // Changes made after Bytes() leave the stored checksum stale, while a changed type or model is
    // still summed correctly, so those refusals come from their own rule. The checksum is
    // additive: adding 1 to byte 10 and taking 1 from byte 11 cancels out and passes. With 14
    // bytes around the payload, 0x100000 - 14 gives the largest accepted file and one payload byte
    // the smallest, 15 bytes.
    const std::vector<ImageCase> cases = {
        {"a valid image", [] { return Valid().Bytes(); }, 0, 0},
        {"a wrong checksum",
         [] {
             auto i = Valid();
             i.checksum = 1234;
             return i.Bytes();
         },
         2, 2},
        {"a payload byte changed",
         [] {
             auto b = Valid().Bytes();
             ++b[10];
             return b;
         },
         2, 2},
        {"a tail byte changed",
         [] {
             auto b = Valid().Bytes();
             ++b[b.size() - 6];
             return b;
         },
         2, 2},
        {"a header byte changed",
         [] {
             auto b = Valid().Bytes();
             ++b[3];
             return b;
         },
         2, 2},
        {"a change made up by another byte",
         [] {
             auto b = Valid().Bytes();
             ++b[10];
             --b[11];
             return b;
         },
         0, 0},
        {"type 2",
         [] {
             auto i = Valid();
             i.type = 2;
             return i.Bytes();
         },
         2, 0},
        {"type 7",
         [] {
             auto i = Valid();
             i.type = 7;
             return i.Bytes();
         },
         2, 0},
        {"another model",
         [] {
             auto i = Valid();
             i.model = 0x25;
             return i.Bytes();
         },
         2, 2},
        {"exactly 0x100000 bytes", [] { return Valid(0x100000 - 14).Bytes(); }, 0, 0},
        {"one byte more", [] { return Valid(0x100000 - 13).Bytes(); }, 2, 2},
        {"one payload byte", [] { return Valid(1).Bytes(); }, 0, 0},
        {"no payload: 14 bytes", [] { return Valid(0).Bytes(); }, 2, 2},
        {"10 bytes",
         [] {
             auto b = Valid().Bytes();
             b.resize(10);
             return b;
         },
         2, 2},
        {"empty", [] { return std::vector<std::uint8_t>{}; }, 2, 2},
    };
    for (const ImageCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::wstring path = Write("image.bin", c.bytes());
        EXPECT_EQ(link->ParseMcuUpgFile(path.c_str()), c.mcuResult);
        EXPECT_EQ(link->FlashUpgParsingFile(path.c_str()), c.flashResult);
    }
    // A file that can't be opened gives 1, apart from the 2 for refused content.
    EXPECT_EQ(link->ParseMcuUpgFile((dir.path() / "missing.bin").wstring().c_str()), 1);
    EXPECT_EQ(link->FlashUpgParsingFile((dir.path() / "missing.bin").wstring().c_str()), 1);
}

TEST_F(FirmwareFiles, TheModelCheckCanBeSwitchedOff) {
    auto image = Valid();
    image.model = 0x25;
    const std::wstring path = Write("image.bin", image.Bytes());
    link->SetIgnoreModel(1);
    EXPECT_EQ(link->ParseMcuUpgFile(path.c_str()), 0);
    // The device now has the image's model, so the same file passes by matching once the check is
    // back on.
    link->SetDeviceInfo(0x25, 6, 4, 0);
    link->SetIgnoreModel(0);
    EXPECT_EQ(link->ParseMcuUpgFile(path.c_str()), 0);
}

// The MCU and bootloader readers set the target and UPG_ENTER before they look for the device; the
// DSP-flash reader changes nothing without one.
TEST_F(FirmwareFiles, ReadersSetTheirStateInTheirOrder) {
    const std::wstring path = Write("image.bin", Valid().Bytes());
    link->CloseHIDDevice(false);
    EXPECT_EQ(link->MCUUpgParsingFile(path.c_str()), 3);
    EXPECT_EQ(link->upgradeState.load(), UPG_ENTER);
    EXPECT_EQ(link->upgradeTarget.load(), UPG_TARGET_MCU);
    EXPECT_EQ(link->MCUUpgBLParsingFile(path.c_str()), 3);
    EXPECT_EQ(link->upgradeTarget.load(), UPG_TARGET_BOOTLOADER);
    // Runs after the bootloader reader on purpose: the state and target it left behind must still
    // be there after this refusal.
    EXPECT_EQ(link->FlashUpgParsingFile(path.c_str()), 3);
    EXPECT_EQ(link->upgradeState.load(), UPG_ENTER);
    EXPECT_EQ(link->upgradeTarget.load(), UPG_TARGET_BOOTLOADER);

    link->OpenHIDDevice();
    EXPECT_EQ(link->FlashUpgParsingFile(path.c_str()), 0);
    EXPECT_EQ(link->upgradeState.load(), UPG_START);
    EXPECT_EQ(link->upgradeTarget.load(), UPG_TARGET_DSP_FLASH);
    // An MCU image takes the state back from UPG_START to UPG_ENTER, even when it is accepted.
    EXPECT_EQ(link->MCUUpgParsingFile(path.c_str()), 0);
    EXPECT_EQ(link->upgradeState.load(), UPG_ENTER);
    link->AbortUpgrade();
    EXPECT_EQ(link->upgradeState.load(), UPG_IDLE);
}

TEST_F(FirmwareFiles, MergedFilesCarryAnMcuAndADspFlashRecord) {
    // Unequal payloads give records of 47 and 65 bytes, so the second is found only by using the
    // first one's size.
    TestImage mcu = Valid(33);
    TestImage dsp = Valid(51);
    dsp.type = 2;
    const auto m = mcu.Bytes();
    const auto d = dsp.Bytes();
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        int result;
    };
    TestImage badDsp = dsp;
    badDsp.checksum = 7;
    TestImage dspTypedAsMcu = dsp;
    // The merged reader is stricter than the single flash reader, which accepts type 1.
    dspTypedAsMcu.type = 1;
    TestImage otherModel = mcu;
    otherModel.model = 0x25;
    // The mark 0x73 may stand in either of the first two bytes. Two or three records pass, one or
    // six do not. In the last case one record alone fills 0x200000 bytes, so the rest puts the
    // file over the limit.
    const std::vector<Case> cases = {
        {"accepted", MergedFile(0x73, 0x00, {m, d}), 0},
        {"head byte 1 marks it too", MergedFile(0x12, 0x73, {m, d}), 0},
        {"a third record is only read", MergedFile(0x73, 0x73, {m, d, Valid(1).Bytes()}), 0},
        {"not marked", MergedFile(0x12, 0x34, {m, d}), 2},
        {"one record", MergedFile(0x73, 0x00, {m}), 2},
        {"six records", MergedFile(0x73, 0x00, {m, d, m, d, m, d}), 2},
        {"a size past the end", MergedFile(0x73, 0x00, {m, d}, static_cast<std::uint32_t>(m.size() + d.size())), 2},
        {"a record under 15 bytes", MergedFile(0x73, 0x00, {m, d}, 14), 2},
        {"a bad DSP checksum", MergedFile(0x73, 0x00, {m, badDsp.Bytes()}), 2},
        {"a DSP record of type 1", MergedFile(0x73, 0x00, {m, dspTypedAsMcu.Bytes()}), 2},
        {"an MCU record of type 2", MergedFile(0x73, 0x00, {d, d}), 2},
        {"an MCU record for another model", MergedFile(0x73, 0x00, {otherModel.Bytes(), d}), 2},
        {"too short", std::vector<std::uint8_t>(14, 0x73), 2},
        {"more than 0x200000 bytes", MergedFile(0x73, 0x00, {m, d, std::vector<std::uint8_t>(0x200000, 0)}), 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared each round, or the target from an accepted file would show up in the next
        // refused one.
        link->upgradeTarget = 0;
        EXPECT_EQ(link->ParseMergedUpgFile(Write("merged.bin", c.bytes).c_str()), c.result);
        EXPECT_EQ(link->upgradeTarget.load(), c.result == 0 ? UPG_TARGET_DSP_FLASH : 0);
        // Accepting a merged file sets the target but starts nothing, unlike FlashUpgParsingFile,
        // which moves on to UPG_START.
        EXPECT_EQ(link->upgradeState.load(), UPG_IDLE);
    }
    // Here a missing file gives 2, not the 1 of the single-image readers.
    EXPECT_EQ(link->ParseMergedUpgFile((dir.path() / "missing.bin").wstring().c_str()), 2);
}

// The image kind comes from the upper-cased name after the last '\' or '/'. Without a device every
// image kind is refused with 3, and the reader that was chosen shows in the target.
TEST_F(FirmwareFiles, UpgradeStartChoosesTheImageByItsFileName) {
    link->CloseHIDDevice(false);
    struct Case {
        std::string name;
        int result;
        BYTE target;
    };
    // These files are never written, so the results rest on the name and the closed device. A
    // flash name leaves the target at 0 because its reader changes nothing without a device. When
    // a name holds both the bootloader and the MCU pattern, the bootloader wins.
    const Case cases[] = {
        {"Korvane_DSP6_420_mcu_upg.bin", 3, UPG_TARGET_MCU},
        {"FLASH_UPG.BIN", 3, 0},
        {"x_bl_upg.bin", 3, UPG_TARGET_BOOTLOADER},
        {"BL_UPG.BIN and MCU_UPG.BIN", 3, UPG_TARGET_BOOTLOADER},
        {"firmware.bin", 2, 0},
        {"MCU_UPG.BIN\\other.bin", 2, 0},
        {"C:\\fw\\MCU_UPG.BIN", 3, UPG_TARGET_MCU},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        link->upgradeTarget = 0;
        EXPECT_EQ(link->UpgradeStart(platform::Utf8ToWide(c.name).c_str()), c.result);
        EXPECT_EQ(link->upgradeTarget.load(), c.target);
        // The state is idle again even where the chosen reader had set UPG_ENTER; only the target
        // keeps a trace of it.
        EXPECT_EQ(link->upgradeState.load(), UPG_IDLE);
    }
    // A folder whose name holds an image name does not make the file in it an image.
    std::filesystem::create_directory(dir.path() / "MCU_UPG.BIN");
    // No file is created in the folder: the 2 comes from the name other.bin alone.
    EXPECT_EQ(link->UpgradeStart((dir.path() / "MCU_UPG.BIN" / "other.bin").wstring().c_str()), 2);
}

}  // namespace
}  // namespace link_test
