// Reading firmware image files into the upgrade block: single MCU, bootloader and DSP-flash images, and
// the merged file that carries an MCU and a DSP-flash record.
#include <cstdio>
#include <memory>
#include <optional>

#include "devicelink/FirmwareImage.h"
#include "devicelink/Log.h"
#include "devicelink/McuLink.h"
#include "platform/TextCodec.h"

namespace {

constexpr int kAccepted = 0;
constexpr int kCannotOpen = 1;
constexpr int kInvalid = 2;
constexpr int kNoDevice = 3;

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

File OpenForReading(const wchar_t* path) {
    // A null path is swapped for an empty string before conversion. When fopen fails the File
    // holds null, and unique_ptr does not call its deleter then, so fclose never receives a null
    // pointer.
    return File(std::fopen(platform::WideToUtf8(path ? path : L"").c_str(), "rb"));
}

// The file's length, the read position back at the start.
long FileLength(std::FILE* f) {
    // Both failures, here and in ftell, come back as -1. The callers' lower length limit rejects
    // that before the value is cast to an unsigned size.
    if (std::fseek(f, 0, SEEK_END) != 0) return -1;
    const long length = std::ftell(f);
    std::rewind(f);
    return length;
}

// The whole file, or nothing when fewer bytes than its length could be read.
std::optional<std::vector<BYTE>> ReadAll(std::FILE* f, std::size_t length) {
    std::vector<BYTE> bytes(length);
    if (std::fread(bytes.data(), 1, length, f) != length) return std::nullopt;
    return bytes;
}

// Only the value 1 switches the model comparison off; with any other value the image's model byte
// must equal the device's.
bool ModelFits(BYTE model, BYTE deviceModel, BYTE ignoreModel) { return ignoreModel == 1 || model == deviceModel; }

// Opens a single image file, checks its length, calls sized(length) and reads it into image. A file
// shorter than the layout with one payload byte is refused too: nothing to send, no progress to compute.
template <class Sized>
int ReadSingleImage(const wchar_t* path, FirmwareImage& image, Sized&& sized) {
    const File file = OpenForReading(path);
    if (!file) return kCannotOpen;
    LogPrintW(L"Open file %ls success!\n", path);
    const long length = FileLength(file.get());
    // Lengths from 15 to 0x100000 bytes pass, both ends included. The limits are cast to long so
    // that a length of -1 compares as negative. The lower limit also meets the minimum SplitImage
    // needs.
    if (length > static_cast<long>(MAX_IMAGE_SIZE) || length < static_cast<long>(MIN_IMAGE_SIZE)) return kInvalid;
    // Runs after the length is accepted but before the read, so its effects remain if the read
    // then fails.
    sized(length);
    const auto bytes = ReadAll(file.get(), static_cast<std::size_t>(length));
    if (!bytes) return kInvalid;
    // Written only on success. Type, model and checksum are not judged here; each caller does
    // that.
    image = SplitImage(*bytes);
    return kAccepted;
}

}  // namespace

int McuLink::MCUUpgBLParsingFile(const wchar_t* path) {
    // The Read functions take no lock themselves, so each public entry point holds upgradeLock for
    // the whole read.
    std::lock_guard lock(upgradeLock);
    return ReadUpgradeMcuImage(path, UPG_TARGET_BOOTLOADER, L"MCUUpgBLParsingFile!\n");
}

int McuLink::MCUUpgParsingFile(const wchar_t* path) {
    std::lock_guard lock(upgradeLock);
    return ReadUpgradeMcuImage(path, UPG_TARGET_MCU, L"MCUUpgParsingFile!\n");
}

int McuLink::ParseMcuUpgFile(const wchar_t* path) {
    std::lock_guard lock(upgradeLock);
    return ReadMcuImageFile(path);
}

int McuLink::FlashUpgParsingFile(const wchar_t* path) {
    std::lock_guard lock(upgradeLock);
    return ReadFlashImageFile(path);
}

int McuLink::ParseMergedUpgFile(const wchar_t* path) {
    std::lock_guard lock(upgradeLock);
    return ReadMergedImageFile(path);
}

int McuLink::ReadUpgradeMcuImage(const wchar_t* path, BYTE target, const wchar_t* logLine) {
    LogPrintW(logLine);
    // Target and state are stored before the device check and the read, so they stay changed when
    // either fails. ParseMcuUpgFile skips this step and leaves both alone.
    upgradeTarget.store(target);
    upgradeState.store(UPG_ENTER);
    if (!IsHidOpen()) return kNoDevice;
    return ReadMcuImageFile(path);
}

int McuLink::ReadMcuImageFile(const wchar_t* path) {
    FirmwareImage image;
    // A file that cannot be opened, has a bad length or is cut short returns here, before any
    // image member is touched.
    if (const int result = ReadSingleImage(path, image, [](long) {}); result != kAccepted) return result;
    imageType = image.type;
    imageModel = image.model;
    mcuHeader = image.header;
    // The size is taken before the payload is moved out on the next line. A 1038-byte file gives
    // 1024 here, and mcuBytesLeft starts at the full amount.
    mcuImageSize = mcuBytesLeft = static_cast<std::uint32_t>(image.payload.size());
    mcuImage = std::move(image.payload);
    LogPrintW(L"cal MCU encrypt_checksum=0x%x!\n", image.computedChecksum);
    LogPrintW(L"encrypt_checksum=0x%x!\n", image.storedChecksum);
    // Bootloader images take this path too, so they must carry the same type byte as MCU images.
    if (image.type == IMAGE_TYPE_MCU && ModelFits(image.model, deviceModelByte.load(), ignoreModel.load()) &&
        image.ChecksumHolds())
        return kAccepted;
    // The payload was moved in before these tests, so a refused one is dropped again.
    mcuImage = {};
    return kInvalid;
}

int McuLink::ReadFlashImageFile(const wchar_t* path) {
    LogPrintW(L"FlashUpgParsingFile!\n");
    // Checked before anything is stored, so without a device the upgrade target and state keep
    // their values.
    if (!IsHidOpen()) {
        LogPrintW(L"USB disconnected!\n");
        return kNoDevice;
    }
    upgradeTarget.store(UPG_TARGET_DSP_FLASH);
    upgradeState.store(UPG_START);
    FirmwareImage image;
    // The receive ring is reset only once the file has opened and its length is in range.
    const int result = ReadSingleImage(path, image, [&](long length) {
        ResetRxRing();
        LogPrintW(L"%ls file size is %ld\n", path, length);
    });
    if (result != kAccepted) return result;
    imageType = image.type;
    imageModel = image.model;
    dspHeader = image.header;
    dspImageSize = static_cast<std::uint32_t>(image.payload.size());
    dspImage = std::move(image.payload);
    LogPrintW(L"cal FLASH checksum=0x%x!\n", image.computedChecksum);
    LogPrintW(L"encrypt_checksum=0x%x!\n", image.storedChecksum);
    if (ModelFits(image.model, deviceModelByte.load(), ignoreModel.load()) && image.ChecksumHolds())
        return kAccepted;  // the type byte of a DSP-flash image is not compared
    dspImage = {};
    LogPrintW(L"UPG_FILE_INVALIE!\n");
    return kInvalid;
}

// Its progress texts go to the console only.
int McuLink::ReadMergedImageFile(const wchar_t* path) {
    const File file = OpenForReading(path);
    if (!file) return kInvalid;
    const long length = FileLength(file.get());
    // The lower limit guarantees that the two head bytes and the count byte exist; the size table
    // gets its own check below.
    if (length > static_cast<long>(MAX_MERGED_SIZE) || length < static_cast<long>(MIN_IMAGE_SIZE)) return kInvalid;
    const auto read = ReadAll(file.get(), static_cast<std::size_t>(length));
    if (!read) {
        ConsolePrintW(L"read FW error!\n");
        return kInvalid;
    }
    const std::vector<BYTE>& merged = *read;
    // Stored before the mark is tested, so a refused file leaves its head bytes here as well.
    mergedHead = {merged[0], merged[1]};
    ConsolePrintW(L"head is 0x%x, 0x%x\n", merged[0], merged[1]);
    if (merged[0] != MERGED_MARK && merged[1] != MERGED_MARK) {
        ConsolePrintW(L"upg FW not match!\n");
        return kInvalid;
    }
    const std::size_t count = merged[2];
    ConsolePrintW(L"totalFW=%d\n", static_cast<int>(count));
    // Two records at least (MCU and DSP flash), five at most, every size inside the file.
    if (count < 2 || count > MAX_MERGED_RECORDS || 3 + 4 * count > merged.size()) return kInvalid;
    std::vector<std::size_t> sizes;
    for (std::size_t i = 0; i < count; ++i) {
        const BYTE* tmp = &merged[3 + 4 * i];
        ConsolePrintW(L"tmp[0]=0x%x, tmp[1]=0x%x, tmp[2]=0x%x, tmp[3]=0x%x\n", tmp[0], tmp[1], tmp[2], tmp[3]);
        // Sizes are big-endian: 00 01 20 00 gives 0x12000. Widening each byte before its shift
        // keeps the top byte out of signed int arithmetic.
        sizes.push_back(std::size_t{tmp[0]} << 24 | std::size_t{tmp[1]} << 16 | std::size_t{tmp[2]} << 8 | tmp[3]);
        ConsolePrintW(L"FWSize[%d]=0x%x\n", static_cast<int>(i), static_cast<unsigned>(sizes.back()));
    }
    // The records follow the size table directly; with two records the first starts at offset 11.
    const std::size_t mcuAt = 3 + 4 * count;
    // The order matters: the table check above keeps the first subtraction from wrapping, and the
    // test of sizes[0] protects the second. In a 1000-byte file with two records 989 bytes remain,
    // so an MCU record of 600 leaves at most 389 for DSP. Further records only have their sizes
    // logged.
    if (sizes[0] < MIN_IMAGE_SIZE || sizes[1] < MIN_IMAGE_SIZE || sizes[0] > merged.size() - mcuAt ||
        sizes[1] > merged.size() - mcuAt - sizes[0])
        return kInvalid;

    // Loaded once, so both records are judged against the same model and ignore setting.
    const BYTE deviceModel = deviceModelByte.load();
    const BYTE ignore = ignoreModel.load();
    FirmwareImage mcu = SplitImage(std::span(merged).subspan(mcuAt, sizes[0]));
    ConsolePrintW(L"MCU imgfilesize=0x%x\n", static_cast<unsigned>(mcu.payload.size()));
    ConsolePrintW(L"HEAD[0]=0x%x, HEAD[1]=0x%x, HEAD[2]=0x%x, HEAD[3]=0x%x\n", mcu.header[0], mcu.header[1],
                  mcu.header[2], mcu.header[3]);
    ConsolePrintW(L"read MCUFW size = 0x%x\n", static_cast<unsigned>(mcu.payload.size()));
    ConsolePrintW(L"MCU cal encrypt_checksum=0x%x!\n", mcu.computedChecksum);
    ConsolePrintW(L"MCU encrypt_checksum=0x%x!\n", mcu.storedChecksum);
    if (mcu.type != IMAGE_TYPE_MCU || !ModelFits(mcu.model, deviceModel, ignore) || !mcu.ChecksumHolds()) {
        ConsolePrintW(L"MCU checksum error!\n");
        return kInvalid;
    }

    // The DSP record begins right where the MCU record ends, with no padding between them.
    FirmwareImage dsp = SplitImage(std::span(merged).subspan(mcuAt + sizes[0], sizes[1]));
    ConsolePrintW(L"dspsize=0x%x\n", static_cast<unsigned>(dsp.payload.size()));
    ConsolePrintW(L"read DSPFW size = 0x%x\n", static_cast<unsigned>(dsp.payload.size()));
    ConsolePrintW(L"last[0]=0x%x, last[1]=0x%x, last[2]=0x%x, last[3]=0x%x\n", dsp.tail[0], dsp.tail[1], dsp.tail[2],
                  dsp.tail[3]);
    ConsolePrintW(L"cal DSP encrypt_checksum=0x%x!\n", dsp.computedChecksum);
    ConsolePrintW(L"dsp encrypt_checksum=0x%x!\n", dsp.storedChecksum);
    if (dsp.type != IMAGE_TYPE_DSP || !ModelFits(dsp.model, deviceModel, ignore) || !dsp.ChecksumHolds()) {
        ConsolePrintW(L"DSP checksum error!\n");
        return kInvalid;
    }

    // The image members are replaced only after both records pass, so a refused file leaves the
    // earlier images in place. Type and model come from the MCU record.
    imageType = mcu.type;
    imageModel = mcu.model;
    mcuHeader = mcu.header;
    mcuImageSize = mcuBytesLeft = static_cast<std::uint32_t>(mcu.payload.size());
    mcuImage = std::move(mcu.payload);
    dspHeader = dsp.header;
    dspImageSize = static_cast<std::uint32_t>(dsp.payload.size());
    dspImage = std::move(dsp.payload);
    // The target becomes DSP flash although both images are now loaded; upgradeState is not
    // changed here.
    upgradeTarget.store(UPG_TARGET_DSP_FLASH);
    return kAccepted;
}
